// The values the calculation module hands back (HANDBACK.TXT, see
// data/hand_back.h) stored in the working data file through the element
// rules, as if the user had typed them in each element's dialog and pressed
// OK: the elements in the order of their numbers, each loaded from the file,
// its handed-back fields replaced by the values' shortest texts, and stored
// by ExchangeElement with every check and question of the rules.
//
// In the other forms of description the values (K, the gain of W(s), and
// the links' time constants) are stored the same way by the rules of the
// form's dialog, in one store: K of the links and of the zeros and poles as
// typed in its field; K of the matrices and of the transfer function, which
// multiplies W(s) as entered, as the entries it multiplies (B's first column
// and D's first entry, the numerator) times K.
//
// All or nothing: when the rules refuse an element's values (their own box
// says why, then one more names the refused parameter), the elements stored
// before it are put back as they were, and the data file is left as it was
// before the hand-back; a form's single store writes all or nothing by
// itself. A file that cannot be read or names a parameter no dialog of the
// form shows is reported and stores nothing. The file is removed in every
// case, so that it is never applied twice. The start-up backup is not
// touched: «Закончить не сохраняя» still goes back past the stored values.
#pragma once

#include "data/ss_data_disk.h"
#include "platform/message_box.h"

// Answers 1 when values were stored, 0 when none were (no file, an empty
// one, a refusal, a fault), after saying why in boxes owned by `owner`.
int StoreHandBack(platform::TWindow* owner, SS_DATA_DISK& working);
