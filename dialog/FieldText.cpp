#include "FieldText.h"

#include <stdexcept>

#include <QByteArray>
#include <QVariant>

#include "ByteText.h"

namespace {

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
    if (value.size() > field.maxLength())
        throw std::logic_error("a field too short for the value it is given");
    field.setText(value);
    field.setCursorPosition(0); // setText leaves the cursor, and the view, at the end
}
