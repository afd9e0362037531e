// The arithmetic interpreter: turns the text of a numeric field (code page
// 1251 bytes, zero-terminated) into one double. Numbers, "+ - * /",
// brackets; no names or functions.
#pragma once

#include <string>

// Answers of EvalExpression: the first fault of the text, or EVAL_OK.
enum : int {
  EVAL_OK = 0,
  EVAL_BAD_EXPONENT = 1,      // an exponent letter out of place, or a second one in an operand
  EVAL_BAD_POINT = 2,         // a decimal separator out of place, or a second one in an operand
  EVAL_UNEXPECTED_DIGIT = 3,  // a digit right after a closing bracket
  EVAL_MALFORMED = 4,         // "*", "/" or the end where an operand is due; a text too long
  EVAL_BAD_SIGN = 5,          // "+" or "-" where no sign may stand (a second exponent sign)
  EVAL_BAD_CHARACTER = 6,     // a character that belongs to no number, operator or bracket
  EVAL_UNEXPECTED_OPEN = 7,   // "(" or "[" after an operand or a closing bracket
  EVAL_UNEXPECTED_CLOSE = 8,  // ")" or "]" after an operator or an opening one, or none open
  EVAL_UNCLOSED = 9,          // brackets still open at the end of the text
  EVAL_OVERFLOW = 10,         // a division by zero or an overflow, also on the way
};

// Evaluates `text`; answers one of the codes above and sets `value` (0 on an
// error).
int EvalExpression(const char* text, double& value);

// The message for an error code (UTF-8); empty for 0 and unknown codes.
std::string EvalErrorText(int code);
