/*
 * Stores entries in a list in the order they were added and finds them through a hash from a key's
 * normalised identity to its position in that list. Access by key first reduces the key with
 * identityOf, so the rules for equal keys live in that one function. The list and the hash must
 * change together: each entry has exactly one hash record, and removal renumbers the records
 * behind the gap.
 */
#include "platform/Dictionary.h"

#include "platform/Color.h"

#include <cmath>

namespace {

// The kind is part of the identity, so true, 1 and "1" are three different keys.
enum Kind { Null, Boolean, Integer, Real, Text, ColorKey, Other };

} // namespace

Dictionary::Identity Dictionary::identityOf(const QVariant &key)
{
    Dictionary::Identity id;
    const QMetaType type = key.metaType();
    // An invalid QVariant is a key like others, and all invalid ones are the same key.
    if (!key.isValid()) {
        id.kind = Null;
        return id;
    }
    // Color gets its type id at run time, so it cannot be a case label in the switch below.
    if (type == QMetaType::fromType<Color>()) {
        id.kind = ColorKey;
        id.number = key.value<Color>().ToInteger();
        return id;
    }
    switch (type.id()) {
    case QMetaType::Bool:
        id.kind = Boolean;
        id.number = key.toBool();
        return id;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::SChar:
    case QMetaType::UChar:
        id.kind = Integer;
        id.number = key.toLongLong();
        return id;
    case QMetaType::ULongLong:
        id.kind = Integer;
        id.number = qint64(key.toULongLong());
        return id;
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = key.toDouble();
        // Within this range every whole double is exactly an integer.
        constexpr double kExactIntegers = 9007199254740992.0;
        // A whole number stored as a double takes the integer form, so 2.0 finds the entry of 2,
        // while 2.5 stays a Real.
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) <= kExactIntegers) {
            id.kind = Integer;
            id.number = qint64(d);
        } else {
            id.kind = Real;
            id.real = d == 0 ? 0.0 : d;
        }
        return id;
    }
    case QMetaType::QString:
    case QMetaType::QChar:
    case QMetaType::Char:
    case QMetaType::QByteArray:
        id.kind = Text;
        // Strings, characters and byte arrays share one kind, so the same text is one key
        // whichever type carries it.
        id.text = key.toString().toCaseFolded();
        return id;
    default:
        id.kind = Other;
        // The type id keeps values of two types apart even when their text is the same.
        id.number = type.id();
        id.text = key.toString();
        return id;
    }
}

size_t qHash(const Dictionary::Identity &identity, size_t seed) noexcept
{
    // Hashes the same four fields that equality compares, as QHash needs equal identities to have
    // equal hashes. A new field in Identity belongs here too if it tells keys apart.
    return qHashMulti(seed, identity.kind, identity.number, identity.real, identity.text);
}

bool Dictionary::HasKey(const QVariant &key) const
{
    return m_index.contains(identityOf(key));
}

QVariant Dictionary::Value(const QVariant &key) const
{
    const auto it = m_index.constFind(identityOf(key));
    if (it == m_index.cend())
        throw KeyNotFoundException(QStringLiteral("Key not found: ") + key.toString());
    return m_entries.at(*it).value;
}

void Dictionary::setValue(const QVariant &key, const QVariant &value)
{
    const Identity id = identityOf(key);
    const auto it = m_index.constFind(id);
    if (it != m_index.cend()) {
        // Only the value is replaced; the stored key keeps its first spelling and position.
        m_entries[*it].value = value;
        return;
    }
    // The size before the append is the position the new entry will get, so this line has to come
    // first.
    m_index.insert(id, m_entries.size());
    m_entries.append({key, value});
}

QVariant Dictionary::Lookup(const QVariant &key, const QVariant &defaultValue) const
{
    const auto it = m_index.constFind(identityOf(key));
    // A missing key neither throws nor adds the default to the dictionary.
    return it == m_index.cend() ? defaultValue : m_entries.at(*it).value;
}

void Dictionary::Remove(const QVariant &key)
{
    const auto it = m_index.find(identityOf(key));
    if (it == m_index.end())
        throw KeyNotFoundException(QStringLiteral("Key not found: ") + key.toString());
    // Copied out because erasing the record makes the iterator invalid.
    const qsizetype position = *it;
    m_index.erase(it);
    m_entries.removeAt(position);
    // Entries behind the gap have moved down by one: after removing position 1 of four, 2 becomes
    // 1 and 3 becomes 2. This makes removal linear in the number of entries.
    for (auto &p : m_index) {
        if (p > position)
            --p;
    }
}

void Dictionary::Clear()
{
    m_entries.clear();
    m_index.clear();
}

void Dictionary::checkIndex(int index) const
{
    // In an empty dictionary no index passes, 0 included.
    if (index < 0 || index >= m_entries.size())
        throw OutOfBoundsException(
            QStringLiteral("Dictionary index %1 is outside 0 to %2").arg(index).arg(m_entries.size() - 1));
}

QVariant Dictionary::Key(int index) const
{
    checkIndex(index);
    return m_entries.at(index).key;
}

QVariant Dictionary::ValueAt(int index) const
{
    checkIndex(index);
    return m_entries.at(index).value;
}

QVariantList Dictionary::Keys() const
{
    QVariantList keys;
    keys.reserve(m_entries.size());
    for (const Entry &e : m_entries)
        keys.append(e.key);
    return keys;
}

QVariantList Dictionary::Values() const
{
    QVariantList values;
    values.reserve(m_entries.size());
    for (const Entry &e : m_entries)
        values.append(e.value);
    return values;
}
