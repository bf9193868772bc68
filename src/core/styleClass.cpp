#include "core/styleClass.h"

#include "core/GlobalsModule.h"
#include "platform/textFunctions.h"

#include <algorithm>
#include <numeric>
#include <QStringView>
#include <vector>

namespace {

constexpr QChar kTab(9);
constexpr int kStyleFields = 9;

QString flag(bool on)
{
    return on ? QStringLiteral("T") : QStringLiteral("F");
}

bool isTrue(QStringView field)
{
    return field.compare(u"T", Qt::CaseInsensitive) == 0;
}

int number(QStringView field)
{
    return valInteger(field.toString());
}

// The decimal number a suffix spells with no sign and no leading zero, or -1;
// anything beyond limit counts as -1 too.
qsizetype suffixNumber(QStringView digits, qsizetype limit)
{
    if (digits.isEmpty() || digits.front() == u'0' || digits.size() > 10)
        return -1;
    qint64 value = 0;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value <= limit ? qsizetype(value) : -1;
}

// compareStyleNames(a, b) == 0 for names of one length. Names that differ
// mostly differ at their end ("Style 12" and "Style 13"), so the last
// character is looked at first; a surrogate folds only with its partner.
bool sameLengthNamesEqual(const QString &a, const QString &b)
{
    if (a.isEmpty())
        return true;
    const QChar lastA = a.back();
    const QChar lastB = b.back();
    if (!lastA.isSurrogate() && !lastB.isSurrogate() && lastA.toCaseFolded() != lastB.toCaseFolded())
        return false;
    return compareStyleNames(a, b) == 0;
}

} // namespace

QString styleLine(const styleClass &style)
{
    return style.textFont + kTab + QString::number(style.textSize) + kTab +
           QString::number(style.textColor.Red()) + kTab + QString::number(style.textColor.Green()) + kTab +
           QString::number(style.textColor.Blue()) + kTab + flag(style.bold) + kTab + flag(style.italic) +
           kTab + flag(style.underline) + kTab + QString::number(style.fkey);
}

void readStyleLine(styleClass &style, const QString &line)
{
    // Only the first nine fields count; a line of thousands of TABs costs no
    // more than its first nine.
    QStringView fields[kStyleFields];
    qsizetype start = 0;
    for (int n = 0; n < kStyleFields && start <= line.size(); ++n) {
        qsizetype end = line.indexOf(kTab, start);
        if (end < 0)
            end = line.size();
        fields[n] = QStringView(line).mid(start, end - start);
        start = end + 1;
    }
    style.textFont = fields[0].toString();
    style.textSize = number(fields[1]);
    style.textColor = RGB(number(fields[2]), number(fields[3]), number(fields[4]));
    style.bold = isTrue(fields[5]);
    style.italic = isTrue(fields[6]);
    style.underline = isTrue(fields[7]);
    style.fkey = number(fields[8]);
}

std::shared_ptr<styleClass> newNormalStyle()
{
    auto style = std::make_shared<styleClass>();
    style->name = QStringLiteral("Normal");
    style->textFont = gDefaultFont;
    style->textSize = gDefaultSize;
    style->fkey = -1;
    return style;
}

int compareStyleNames(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive);
}

void sortStylesheet(Stylesheet &sheet)
{
    QList<qsizetype> places;
    for (qsizetype i = 1; i < sheet.size(); ++i) {
        if (sheet.at(i))
            places.append(i);
    }
    if (places.size() < 2)
        return;
    std::vector<styleClass> values;
    values.reserve(size_t(places.size()));
    for (const qsizetype place : places)
        values.push_back(*sheet.at(place));
    std::vector<size_t> order(values.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(), [&values](size_t a, size_t b) {
        return compareStyleNames(values[a].name, values[b].name) < 0;
    });
    for (size_t k = 0; k < order.size(); ++k) {
        if (order[k] != k)
            *sheet.at(places.at(qsizetype(k))) = values[order[k]];
    }
}

QString validStyleName(const Stylesheet &sheet, const QString &name)
{
    // Each style can bar at most one candidate, so with N styles the answer
    // is among the first N + 1: one pass marks the barred ones.
    const qsizetype styles = sheet.size() - 1;
    if (styles < 1)
        return name;
    std::vector<bool> barred(size_t(styles) + 1, false);
    const qsizetype stem = name.size();
    for (qsizetype i = 1; i <= styles; ++i) {
        const std::shared_ptr<styleClass> &style = sheet.at(i);
        if (!style)
            continue;
        const QString &other = style->name;
        if (other.size() == stem) {
            if (sameLengthNamesEqual(other, name))
                barred[0] = true;
        } else if (other.size() > stem + 1 && other.at(stem) == u' ') {
            const qsizetype n = suffixNumber(QStringView(other).mid(stem + 1), styles);
            if (n > 0 && QStringView(other).left(stem).compare(name, Qt::CaseInsensitive) == 0)
                barred[size_t(n)] = true;
        }
    }
    size_t n = 0;
    while (n < barred.size() && barred[n])
        ++n;
    return n == 0 ? name : name + QLatin1Char(' ') + QString::number(n);
}
