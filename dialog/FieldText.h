#pragma once

// The whole text of an edit field as bytes, read and written through the byte codec. A field
// filled with a value whose text does not give its bytes back (one in the Windows code page,
// ByteText.h) keeps those bytes while it shows that text, so that a field left as it was
// stores the value as it was; a field the user changed stores what was typed.

#include <string>
#include <string_view>

#include <QLineEdit>

std::string FieldText(const QLineEdit& field);
// Replaces the field's text with the whole of text; the field shows its start. The dialog's
// fields take any length (DialogBuilder), typed, pasted or set here, so that no value is cut on
// its way through a field; one that would cut it throws std::logic_error.
void SetFieldText(QLineEdit& field, std::string_view text);
