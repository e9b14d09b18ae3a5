#include "FieldText.h"

#include <algorithm>

#include "ByteText.h"

namespace {

// How many characters a person can type into a field.
constexpr int kTypingLimit = 32767;

} // namespace

std::string FieldText(const QLineEdit& field) { return BytesFromQString(field.text()); }

void SetFieldText(QLineEdit& field, std::string_view text)
{
    const QString value = QStringFromBytes(text);
    // The limit grows to the text's length, and falls back once a shorter text is set.
    const int limit = std::max(kTypingLimit, static_cast<int>(value.size()));
    if (limit > field.maxLength())
        field.setMaxLength(limit);
    field.setText(value);
    field.setCursorPosition(0); // setText leaves the cursor, and the view, at the end
    if (limit < field.maxLength())
        field.setMaxLength(limit);
}
