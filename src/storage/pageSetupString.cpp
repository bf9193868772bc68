/*
 * Converts page setups between the document's text form, PageSetupValues and Qt's QPageLayout.
 * Parsing is all or nothing: one unknown, repeated, missing or out-of-range part rejects the whole
 * text, so a caller never gets half-filled values. Both directions share paperId and QPageSize's
 * keys for the paper and the same upper limit for margins.
 */
#include "storage/pageSetupString.h"

#include <QMarginsF>
#include <QPageSize>
#include <QSizeF>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

constexpr qsizetype kMaxLength = 200;
constexpr double kMaxMargin = 1000;

std::optional<QPageSize::PageSizeId> paperId(const QString &name)
{
    // Walks Qt's page size ids from 0 and compares their keys without letter case, so "a4" finds
    // A4. Custom is passed over because it names no definite size.
    for (int id = 0; id <= int(QPageSize::LastPageSize); ++id) {
        const auto size = QPageSize::PageSizeId(id);
        if (size == QPageSize::Custom)
            continue;
        if (QPageSize::key(size).compare(name, Qt::CaseInsensitive) == 0)
            return size;
    }
    return std::nullopt;
}

std::optional<double> margin(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value) || value < 0 || value > kMaxMargin)
        return std::nullopt;
    return value;
}

QString number(double value)
{
    // Ten significant digits without trailing zeros: 72 gives "72" and 72.5 gives "72.5".
    return QString::number(value, 'g', 10);
}

} // namespace

std::optional<PageSetupValues> parsePageSetupString(const QString &text)
{
    if (text.isEmpty() || text.size() > kMaxLength)
        return std::nullopt;
    PageSetupValues values;
    bool paper = false;
    bool orientation = false;
    bool margins = false;
    for (const QString &part : text.split(QLatin1Char(';'))) {
        const qsizetype equals = part.indexOf(QLatin1Char('='));
        // Rejects a part with no "=" or with nothing before it. A trailing ";" yields an empty
        // part and so fails here too.
        if (equals <= 0)
            return std::nullopt;
        const QString key = part.left(equals).trimmed();
        const QString value = part.mid(equals + 1).trimmed();
        // The flag in each condition makes a repeated key fall through to the final else, which
        // rejects the text. The parts may come in any order.
        if (key == QLatin1String("paper") && !paper) {
            const auto id = paperId(value);
            if (!id)
                return std::nullopt;
            // Stores Qt's own spelling of the key, whatever letter case the text used.
            values.paper = QPageSize::key(*id);
            paper = true;
        } else if (key == QLatin1String("orientation") && !orientation) {
            if (value == QLatin1String("portrait"))
                values.landscape = false;
            else if (value == QLatin1String("landscape"))
                values.landscape = true;
            else
                return std::nullopt;
            orientation = true;
        } else if (key == QLatin1String("margins") && !margins) {
            const QStringList four = value.split(QLatin1Char(','));
            if (four.size() != 4)
                return std::nullopt;
            const auto left = margin(four.at(0));
            const auto top = margin(four.at(1));
            const auto right = margin(four.at(2));
            const auto bottom = margin(four.at(3));
            if (!left || !top || !right || !bottom)
                return std::nullopt;
            values.left = *left;
            values.top = *top;
            values.right = *right;
            values.bottom = *bottom;
            margins = true;
        } else {
            return std::nullopt;
        }
    }
    if (!paper || !orientation || !margins)
        return std::nullopt;
    return values;
}

QString pageSetupString(const PageSetupValues &values)
{
    return QStringLiteral("paper=") + values.paper + QStringLiteral(";orientation=") +
           (values.landscape ? QStringLiteral("landscape") : QStringLiteral("portrait")) +
           QStringLiteral(";margins=") + number(values.left) + QLatin1Char(',') + number(values.top) +
           QLatin1Char(',') + number(values.right) + QLatin1Char(',') + number(values.bottom);
}

QPageLayout pageLayout(const PageSetupValues &values)
{
    // A paper name that matches no key falls back to Letter, so the layout still gets a definite
    // size.
    const QPageSize::PageSizeId id = paperId(values.paper).value_or(QPageSize::Letter);
    return QPageLayout(QPageSize(id), values.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(values.left, values.top, values.right, values.bottom), QPageLayout::Point);
}

PageSetupValues pageSetupValues(const QPageLayout &layout, const PageSetupValues &previous)
{
    PageSetupValues values;
    QPageSize::PageSizeId id = layout.pageSize().id();
    // A custom size is looked up by its dimensions in points, in either orientation: 842 by 595 is
    // found as A4. If it is still Custom afterwards, the previous paper is kept.
    if (id == QPageSize::Custom)
        id = QPageSize::id(layout.pageSize().size(QPageSize::Point), QPageSize::Point,
                           QPageSize::FuzzyOrientationMatch);
    values.paper = id == QPageSize::Custom ? previous.paper : QPageSize::key(id);
    values.landscape = layout.orientation() == QPageLayout::Landscape;
    const QMarginsF margins = layout.margins(QPageLayout::Point);
    // Brings margins into the range the parser accepts: -5 becomes 0 and 1500 becomes 1000. NaN
    // and infinities become 0, as clamp would let NaN through.
    const auto held = [](double value) {
        return std::isfinite(value) ? std::clamp(value, 0.0, kMaxMargin) : 0.0;
    };
    values.left = held(margins.left());
    values.top = held(margins.top());
    values.right = held(margins.right());
    values.bottom = held(margins.bottom());
    return values;
}
