// The arithmetic interpreter: turns the text of a numeric field (code page
// 1251 bytes, zero-terminated) into one double. Numbers, "+ - * /",
// brackets; no names or functions.
#pragma once

#include <string>

// Evaluates `text`; answers the error code (0 for success, 1..10) and sets
// `value` (0 on an error).
int EvalExpression(const char* text, double& value);

// The message for an error code (UTF-8); empty for 0 and unknown codes.
std::string EvalErrorText(int code);
