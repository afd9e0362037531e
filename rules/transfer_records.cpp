/*
 * Defines the zero-filled transfer records and the refused-field mark that dialogs and rules
 * share.
 */
#include "rules/transfer_records.h"

TParamTransfer ParamTransfer = {};
TSimTransfer SimTransfer = {};
TOutputTransfer OutputTransfer = {};
char* FormTransfer = nullptr;
int RefusedField = -1;
