#include "rules/eval_expression.h"

#include <locale.h>

#include <cmath>
#include <cstdlib>
#include <utility>

#include "rules/rules_texts.h"

namespace {

// What may come next in the scan.
enum : unsigned {
  kE = 1u << 0,      // an exponent letter
  kDot = 1u << 1,    // a decimal separator
  kDig = 1u << 2,    // a digit
  kMul = 1u << 3,    // "*", "/" or the end of the text
  kAdd = 1u << 4,    // a binary "+" or "-"
  kOpen = 1u << 5,   // "(" or "["
  kClose = 1u << 6,  // ")" or "]"
};
constexpr unsigned kStartSet = kDot | kDig | kAdd | kOpen;

constexpr int kListSize = 20;        // operands, and operators with the end marker
constexpr int kNumberTextSize = 79;  // characters of one operand

// Code page 1251: the Cyrillic capital and small letter Ie, read as exponent
// letters like "E" and "e".
constexpr unsigned char kCyrillicIe = 197;
constexpr unsigned char kCyrillicSmallIe = 229;

bool IsExponentLetter(unsigned char c) {
  return c == 'E' || c == 'e' || c == kCyrillicIe || c == kCyrillicSmallIe;
}

bool IsKnown(unsigned char c) {
  return c == 0 || c == ' ' || c == '*' || c == '/' || c == '+' || c == '-' || c == '(' ||
         c == '[' || c == ')' || c == ']' || c == '.' || c == ',' || (c >= '0' && c <= '9') ||
         IsExponentLetter(c);
}

// The decimal conversion of an operand, independent of the process locale
// (the window layer sets the user's locale, whose decimal separator may be a
// comma). An empty or unreadable text gives 0.
double ConvertNumber(const char* text) {
  static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  if (text[0] == 0) return 0;
  char* end = nullptr;
  double value = strtod_l(text, &end, cLocale);
  if (end == text) return 0;
  return value;
}

struct Operator {
  unsigned char Symbol;  // '*', '/', '+', '-', or 0 for the end marker
  int Depth;
};

class Scanner {
 public:
  int Run(const unsigned char* text, double& value);

 private:
  int Scan(const unsigned char* text);
  int Take(unsigned char c);
  int TakeMultiplicative(unsigned char c);
  int TakeOpening();
  int TakeClosing();
  int TakeSign(unsigned char c, bool inExponent, bool afterOperator);
  int TakePoint();
  int TakeExponentLetter();
  int TakeDigit(unsigned char c);
  int Append(char c);
  int RecordOperator(unsigned char symbol);
  int FinishOperand();
  void CloseSignedOperands();
  double Evaluate();

  unsigned allowed_ = kStartSet;
  bool exponentPhase_ = false;  // the previous non-blank character was an exponent letter
  bool exponentSeen_ = false;
  bool pointSeen_ = false;
  bool digitSeen_ = false;      // a digit of the operand's mantissa
  bool afterOperator_ = false;  // the previous non-blank character was "*", "/", "+" or "-"
  int depth_ = 0;               // brackets open, the implicit ones of signed operands included
  int realDepth_ = 0;           // brackets the text opened
  char number_[kNumberTextSize + 1] = {};
  int numberLength_ = 0;
  double operands_[kListSize] = {};
  int operandCount_ = 0;
  Operator operators_[kListSize] = {};
  int operatorCount_ = 0;
  // A sign right after an operator is the sign of the operand that follows:
  // it opens an implicit bracket "(0 -" that closes when that operand (a
  // number or a bracketed group) is complete. Depths of the open ones.
  int signedDepths_[kListSize] = {};
  int signedCount_ = 0;
};

int Scanner::RecordOperator(unsigned char symbol) {
  // The end marker needs the last place of the list.
  int capacity = symbol == 0 ? kListSize : kListSize - 1;
  if (operatorCount_ >= capacity || operandCount_ >= kListSize) return EVAL_MALFORMED;
  operators_[operatorCount_++] = {symbol, depth_};
  return FinishOperand();
}

int Scanner::FinishOperand() {
  number_[numberLength_] = 0;
  double value = ConvertNumber(number_);
  if (!std::isfinite(value)) return EVAL_OVERFLOW;
  operands_[operandCount_++] = value;
  numberLength_ = 0;
  exponentSeen_ = false;
  pointSeen_ = false;
  digitSeen_ = false;
  allowed_ = kStartSet;
  return EVAL_OK;
}

void Scanner::CloseSignedOperands() {
  while (signedCount_ > 0 && signedDepths_[signedCount_ - 1] == depth_) {
    --signedCount_;
    --depth_;
  }
}

int Scanner::Run(const unsigned char* text, double& value) {
  value = 0;
  if (int error = Scan(text)) return error;
  double result = Evaluate();
  if (!std::isfinite(result)) return EVAL_OVERFLOW;
  value = result;
  return EVAL_OK;
}

// Reads the text through its terminating zero, which ends it as a character
// of its own; answers the first error, or 0.
int Scanner::Scan(const unsigned char* text) {
  for (const unsigned char* p = text;; ++p) {
    const unsigned char c = *p;
    if (!IsKnown(c)) return EVAL_BAD_CHARACTER;
    if (c == ' ') continue;  // a blank changes nothing, not even the exponent phase
    if (int error = Take(c)) return error;
    if (c == 0) break;
  }
  if (realDepth_ > 0) return EVAL_UNCLOSED;
  return EVAL_OK;
}

// One non-blank character. The exponent phase and the mark of a preceding
// operator each last for exactly the next non-blank character.
int Scanner::Take(unsigned char c) {
  const bool inExponent = std::exchange(exponentPhase_, false);
  const bool afterOperator = std::exchange(afterOperator_, false);
  if (c == '*' || c == '/' || c == 0) return TakeMultiplicative(c);
  if (c == '(' || c == '[') return TakeOpening();
  if (c == ')' || c == ']') return TakeClosing();
  if (c == '+' || c == '-') return TakeSign(c, inExponent, afterOperator);
  if (c == '.' || c == ',') return TakePoint();
  if (IsExponentLetter(c)) return TakeExponentLetter();
  return TakeDigit(c);
}

// "*", "/", or the end of the text.
int Scanner::TakeMultiplicative(unsigned char c) {
  if (!(allowed_ & kMul)) return EVAL_MALFORMED;
  CloseSignedOperands();
  afterOperator_ = c != 0;
  return RecordOperator(c);
}

int Scanner::TakeOpening() {
  if (!(allowed_ & kOpen)) return EVAL_UNEXPECTED_OPEN;
  ++depth_;
  ++realDepth_;
  allowed_ = kStartSet;
  return EVAL_OK;
}

int Scanner::TakeClosing() {
  if (!(allowed_ & kClose) || realDepth_ <= 0) return EVAL_UNEXPECTED_CLOSE;
  CloseSignedOperands();
  --depth_;
  --realDepth_;
  // A bracketed group completes the signed operand it stands for.
  CloseSignedOperands();
  allowed_ = kClose | kAdd | kMul;
  return EVAL_OK;
}

// "+" or "-": the exponent's sign right after an exponent letter, otherwise
// a binary operator (or, right after another operator, an operand's sign).
int Scanner::TakeSign(unsigned char c, bool inExponent, bool afterOperator) {
  if (inExponent) {
    if (int error = Append(static_cast<char>(c))) return error;
    allowed_ = kDig;
    return EVAL_OK;
  }
  if (!(allowed_ & kAdd)) return EVAL_BAD_SIGN;
  if (afterOperator) {
    if (signedCount_ >= kListSize) return EVAL_MALFORMED;
    ++depth_;
    signedDepths_[signedCount_++] = depth_;
  } else {
    CloseSignedOperands();
  }
  afterOperator_ = true;
  return RecordOperator(c);
}

int Scanner::TakePoint() {
  if (!(allowed_ & kDot) || pointSeen_) return EVAL_BAD_POINT;
  if (int error = Append('.')) return error;
  pointSeen_ = true;
  allowed_ = kE | kDig | kMul | kAdd | kClose;
  return EVAL_OK;
}

int Scanner::TakeExponentLetter() {
  // An exponent needs a mantissa: ".e3" is no number, not 0.
  if (!(allowed_ & kE) || exponentSeen_ || !digitSeen_) return EVAL_BAD_EXPONENT;
  if (int error = Append('e')) return error;
  exponentSeen_ = true;
  pointSeen_ = true;
  allowed_ = kDig;
  exponentPhase_ = true;
  return EVAL_OK;
}

int Scanner::TakeDigit(unsigned char c) {
  if (!(allowed_ & kDig)) return EVAL_UNEXPECTED_DIGIT;
  if (int error = Append(static_cast<char>(c))) return error;
  if (!exponentSeen_) digitSeen_ = true;
  allowed_ |= kClose | kAdd | kMul;
  allowed_ &= ~kOpen;
  if (!exponentSeen_) allowed_ |= kE;
  if (!exponentSeen_ && !pointSeen_) allowed_ |= kDot;
  return EVAL_OK;
}

// One character of the operand's normalised text; a text too long for it
// is refused rather than cut.
int Scanner::Append(char c) {
  if (numberLength_ >= kNumberTextSize) return EVAL_MALFORMED;
  number_[numberLength_++] = c;
  return EVAL_OK;
}

// Brackets first, then "*" and "/" before "+" and "-", equal precedence from
// left to right. Operator k stands between operand positions k and k + 1;
// the link list maps each position to the slot that holds its value.
double Scanner::Evaluate() {
  int links[kListSize];
  for (int i = 0; i < operandCount_; ++i) links[i] = i;
  int top = 0;
  for (int k = 0; k < operatorCount_; ++k)
    top = operators_[k].Depth > top ? operators_[k].Depth : top;

  for (int level = top; level >= 0; --level) {
    for (int pass = 0; pass < 2; ++pass) {
      for (int k = 0; k + 1 < operatorCount_; ++k) {
        const Operator& op = operators_[k];
        if (op.Depth != level) continue;
        bool multiplicative = op.Symbol == '*' || op.Symbol == '/';
        if (multiplicative != (pass == 0)) continue;
        int left = links[k];
        int right = links[k + 1];
        double& l = operands_[left];
        double r = operands_[right];
        switch (op.Symbol) {
          case '*':
            l = l * r;
            break;
          case '/':
            l = l / r;
            break;
          case '+':
            l = l + r;
            break;
          default:
            l = l - r;
            break;
        }
        // An overflow or a division by zero on the way spoils the result even
        // when a later operation would hide it (1/(1e308*10) is 0).
        if (!std::isfinite(l)) return l;
        for (int i = 0; i < operandCount_; ++i) {
          if (links[i] == right) links[i] = left;
        }
      }
    }
  }
  return operands_[0];
}

}  // namespace

int EvalExpression(const char* text, double& value) {
  value = 0;
  if (text == nullptr) return EVAL_MALFORMED;
  Scanner scanner;
  return scanner.Run(reinterpret_cast<const unsigned char*>(text), value);
}

static_assert(kEvalErrorCount == EVAL_OVERFLOW, "one text for every error code");

std::string EvalErrorText(int code) {
  if (code < EVAL_BAD_EXPONENT || code > kEvalErrorCount) return {};
  return kEvalErrorTexts[code - 1];
}
