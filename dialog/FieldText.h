#pragma once

// The whole text of an edit field as bytes, read and written through the byte codec. A field
// filled with a value whose text does not give its bytes back (one in the Windows code page,
// ByteText.h) keeps those bytes while it shows that text, so that a field left as it was
// stores the value as it was; a field the user changed stores what was typed.

#include <string>
#include <string_view>

#include <QLineEdit>

std::string FieldText(const QLineEdit& field);
// Replaces the field's text with the whole of text, however long: a person can type up to
// 32,767 characters into a field, but a value set by the program arrives whole, so that a
// longer stored value is not cut when it comes back from the field. The field shows the
// text's start.
void SetFieldText(QLineEdit& field, std::string_view text);
