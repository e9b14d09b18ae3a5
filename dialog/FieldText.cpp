#include "FieldText.h"

#include <algorithm>

#include <QByteArray>
#include <QVariant>

#include "ByteText.h"

namespace {

// How many characters a person can type into a field.
constexpr int kTypingLimit = 32767;

// The bytes of the value a field was filled with, and the text it showed them as, where that
// text alone would not give them back.
constexpr char kValueBytes[] = "valueBytes";
constexpr char kValueText[] = "valueText";

} // namespace

std::string FieldText(const QLineEdit& field)
{
    const QVariant bytes = field.property(kValueBytes);
    if (bytes.isValid() && field.text() == field.property(kValueText).toString())
        return bytes.toByteArray().toStdString();
    return BytesFromQString(field.text());
}

void SetFieldText(QLineEdit& field, std::string_view text)
{
    const QString value = QStringFromBytes(text);
    const bool keepBytes = BytesFromQString(value) != text;
    field.setProperty(kValueBytes, keepBytes ? QVariant(QByteArray(text.data(), static_cast<qsizetype>(text.size())))
                                             : QVariant());
    field.setProperty(kValueText, keepBytes ? QVariant(value) : QVariant());
    // The limit grows to the text's length, and falls back once a shorter text is set.
    const int limit = std::max(kTypingLimit, static_cast<int>(value.size()));
    if (limit > field.maxLength())
        field.setMaxLength(limit);
    field.setText(value);
    field.setCursorPosition(0); // setText leaves the cursor, and the view, at the end
    if (limit < field.maxLength())
        field.setMaxLength(limit);
}
