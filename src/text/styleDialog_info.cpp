#include "text/styleDialog.h"

#include "core/DocumentModel.h"
#include "core/GlobalsModule.h"
#include "platform/Canvas.h"
#include "platform/Graphics.h"
#include "platform/Listbox.h"
#include "platform/textFunctions.h"
#include "text/TextHost.h"

namespace {

// Sizes the strip draws at; a style keeps whatever size it stores.
constexpr int kSmallestDrawnSize = 1;
constexpr int kLargestDrawnSize = 1000;
// Shortening stops here even when "..." alone does not fit.
constexpr int kMostShortenings = 500;
// The baseline sits this far above the strip's bottom.
constexpr int kBaselineRise = 4;

std::shared_ptr<styleClass> styleOfRow(int row)
{
    const DocumentModel *doc = currentDocumentModel();
    if (row < 0 || !doc)
        return nullptr;
    const QList<std::shared_ptr<styleClass>> &sheet = doc->theStylesheet;
    return row + 1 < sheet.size() ? sheet.at(row + 1) : nullptr;
}

} // namespace

QString styleDialog::returnStyleString(int row) const
{
    if (row == -1)
        return QString();
    const std::shared_ptr<styleClass> style = styleOfRow(row);
    if (!style)
        return QString();
    QString text =
        style->textFont + QStringLiteral(", ") + QString::number(style->textSize) + QStringLiteral(", ");
    if (style->bold)
        text += QStringLiteral("Bold, ");
    if (style->italic)
        text += QStringLiteral("Italic, ");
    if (style->underline)
        text += QStringLiteral("Underline");
    text = Trim(text);
    if (text.endsWith(QLatin1Char(',')))
        text.chop(1);
    return text;
}

void styleDialog::drawInfo(int row)
{
    Q_UNUSED(row)
    // The strip draws only in its paint event, which asks the list for the
    // row again, so what it shows survives the desktop's own repaints.
    if (m_infoDisplay)
        m_infoDisplay->Invalidate();
}

void styleDialog::infoDisplay_Paint(Graphics &g)
{
    drawInfo(g, m_styleListBox->ListIndex());
}

QString styleDialog::drawInfo(Graphics &g, int row) const
{
    g.ClearRect(0, 0, g.Width(), g.Height());
    if (!isActive || row < 0 || !currentTextHost())
        return QString();
    const std::shared_ptr<styleClass> style = styleOfRow(row);
    if (!style)
        return QString();
    const QString description = returnStyleString(row);
    g.setTextFont(style->textFont);
    g.setTextSize(qBound(kSmallestDrawnSize, style->textSize, kLargestDrawnSize));
    g.setForeColor(style->textColor);
    g.setBold(style->bold);
    g.setItalic(style->italic);
    g.setUnderline(style->underline);

    QString text = description;
    int width = g.StringWidth(text);
    int steps = 0;
    while (g.Width() < width) {
        // A cut never parts a character written as a surrogate pair.
        const qsizetype kept = characterStartIndex(
            description, qMax<qsizetype>(0, description.size() - 2 * qsizetype(steps + 1)));
        text = description.left(kept) + QStringLiteral("...");
        width = g.StringWidth(text);
        ++steps;
        if (steps > kMostShortenings)
            break;
    }
    g.DrawString(text, 0, g.Height() - kBaselineRise);
    return text;
}
