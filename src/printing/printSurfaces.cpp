/*
 * Draws print pages, placed in points, onto a preview picture, into a list of drawings, or onto a
 * printer or PDF file. A printer job either paints as calls arrive or, when deferred, records them
 * and replays them through draw() in finish(). Both ways end in paintText(), which places plain
 * characters as glyphs at their design advances and leaves other text to a slower path with
 * fallback fonts. A style must be set before text is drawn, and finish() or abort() settles what
 * becomes of the output, with the destructor finishing a job that nobody finished.
 */
#include "printing/printSurfaces.h"

#include "platform/Graphics.h"
#include "platform/MsgBox.h"
#include "platform/Picture.h"
#include "platform/saveFileAtomically.h"
#include "printing/printMeasure.h"

#include <algorithm>
#include <QFile>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPdfWriter>
#include <QPrinter>

// The extern declaration in the header gives this constant external linkage; without it a const at
// namespace scope would be private to this file.
const QString kCouldNotOpen = QStringLiteral("The printer could not be opened, so nothing was printed.");

QString printableText(const QString &text)
{
    const auto drawnAsIs = [](QChar c) {
        return c != QLatin1Char('\r') && c != QLatin1Char('\t') && c != QChar(0);
    };
    // Most text needs no change, and returning it shares the string's data instead of building a
    // copy.
    if (std::all_of(text.begin(), text.end(), drawnAsIs))
        return text;
    QString out;
    // Each TAB grows from one character to four, hence three more per TAB: "a", TAB, "b", CR
    // reserves 4 + 3 = 7 and fills 6.
    out.reserve(text.size() + 3 * text.count(QLatin1Char('\t')));
    for (const QChar c : text) {
        if (c == QLatin1Char('\t'))
            out += QLatin1String("    ");
        else if (c != QLatin1Char('\r') && c != QChar(0))
            out += c;
    }
    return out;
}

namespace {

// A rule grows below and to the right of its line by its thickness, and is
// at least one point thick, as the header and footer dialog shows it.
QRect ruleRect(int x1, int x2, int y, int weight)
{
    // The ends may come in either order, and the width includes the thickness, so a rule with
    // equal ends still shows. Ends 100 and 72 at y 50 with weight 0 give left 72, width 28 + 1 =
    // 29 and height 1.
    const int w = std::max(weight, 1);
    const int left = std::min(x1, x2);
    const int right = std::max(x1, x2);
    return QRect(left, y, right - left + w, w);
}

} // namespace

// ---- The preview's page picture ---------------------------------------------

PictureSurface::PictureSurface(Picture &picture) : m_picture(picture)
{
}

int PictureSurface::Width() const
{
    // The size is divided by the picture's pixel ratio, so a plane 1224 pixels wide at ratio 2
    // gives 612 points.
    return int(m_picture.colorPlane().deviceIndependentSize().width());
}

int PictureSurface::Height() const
{
    return int(m_picture.colorPlane().deviceIndependentSize().height());
}

void PictureSurface::setStyle(const QString &font, int size, bool bold, bool italic, bool underline,
                              const Color &color)
{
    m_font = printFont(font, size, bold, italic, underline);
    m_color = color;
}

void PictureSurface::drawString(const QString &text, int x, int baselineY)
{
    Graphics &g = *m_picture.Graphics();
    // The colour is set for each string because drawRule() changes the same fore colour on the
    // shared Graphics.
    g.setForeColor(m_color);
    g.DrawString(printableText(text), x, baselineY, m_font);
}

void PictureSurface::drawRule(int x1, int x2, int y, int weight, const Color &color)
{
    const QRect r = ruleRect(x1, x2, y, weight);
    Graphics &g = *m_picture.Graphics();
    g.setForeColor(color);
    g.FillRect(r.x(), r.y(), r.width(), r.height());
}

void PictureSurface::clear()
{
    m_picture.Graphics()->ClearRect(0, 0, Width(), Height());
}

// ---- A printer job ------------------------------------------------------------

PrinterSurface::PrinterSurface(std::unique_ptr<QPrinter> printer, int firstPage, int lastPage, int copies,
                               bool deferred)
    : m_printer(std::move(printer)), m_deferred(deferred), m_firstPage(firstPage), m_lastPage(lastPage),
      m_copies(std::max(copies, 1))
{
    // Full page mode puts the origin at the paper's corner instead of the margin's, which matches
    // the width and height taken from the full sheet below.
    m_printer->setFullPage(true);
    const QRectF paper = m_printer->pageLayout().fullRectPoints();
    m_width = int(paper.width());
    m_height = int(paper.height());
    // A deferred job leaves the printer unopened until finish(). Otherwise a failed begin() leaves
    // the painter inactive, which isActive() reports, and later drawing calls do nothing.
    if (!m_deferred)
        begin();
}

PrinterSurface::~PrinterSurface()
{
    // A caller that used finish() itself has already received the error, so it is shown here only
    // when nobody did.
    if (m_finished)
        return;
    const QString error = finish();
    if (!error.isEmpty()) {
        // Nothing may leave a destructor, not even a test's unanswered
        // message box.
        try {
            MsgBox(error);
        } catch (...) {
        }
    }
}

QString PrinterSurface::finish()
{
    if (m_finished)
        return {};
    // Set before any work, so that a second call, or the destructor after a failure, neither
    // replays the drawings nor commits the file again.
    m_finished = true;
    if (m_aborted)
        return {};
    if (m_deferred) {
        if (!begin())
            return m_openError.isEmpty() ? kCouldNotOpen : m_openError;
        // Tracks the last text, not the last drawing, so a rule or page break between two texts of
        // one style does not cause the font to be made again. The pointer stays valid because
        // replaying does not change the kept list.
        const RecordingSurface::Draw *lastText = nullptr;
        for (const RecordingSurface::Draw &d : m_kept.draws) {
            draw(d, lastText);
            if (d.kind == RecordingSurface::Draw::Kind::Text)
                lastText = &d;
        }
    }
    // The order matters: ending the painter completes the PDF, the writer goes next because it
    // writes into m_file, and only then can the file take its final name.
    if (m_painter.isActive())
        m_painter.end();
    if (!m_file)
        return {};
    m_pdf.reset();
    return m_file->commit();
}

QString PrinterSurface::openError() const
{
    return m_openError;
}

// Opens the output and readies the painter; on false neither a writer nor a file is left behind.
// m_openError is filled only when the file itself fails, so finish() falls back to kCouldNotOpen
// for a painter that will not start.
bool PrinterSurface::begin()
{
    QPaintDevice *device = m_printer.get();
    // A PDF file is a file a user would miss: it is made beside its name
    // and takes it only when it is whole (finish).
    if (m_printer->outputFormat() == QPrinter::PdfFormat && !m_printer->outputFileName().isEmpty()) {
        m_file = std::make_unique<AtomicFileWriter>(m_printer->outputFileName());
        m_openError = m_file->begin();
        if (!m_openError.isEmpty()) {
            m_file.reset();
            return false;
        }
        m_pdf = std::make_unique<QPdfWriter>(m_file.get());
        // The PDF is written by a separate writer, so the page layout, resolution, version and
        // titles chosen on the printer have to be carried over to it before painting starts.
        QPageLayout layout = m_printer->pageLayout();
        layout.setMode(QPageLayout::FullPageMode);
        m_pdf->setPageLayout(layout);
        m_pdf->setResolution(m_printer->resolution());
        m_pdf->setPdfVersion(m_printer->pdfVersion());
        m_pdf->setTitle(m_printer->docName());
        m_pdf->setCreator(m_printer->creator());
        device = m_pdf.get();
    }
    if (!m_painter.begin(device)) {
        // The writer is dropped before the file it points to.
        m_pdf.reset();
        m_file.reset();
        return false;
    }
    // Everything is placed in points; the printer's own resolution is only
    // how finely the points are rendered.
    const double scale = device->logicalDpiX() / 72.0;
    m_painter.scale(scale, scale);
    m_painter.setRenderHint(QPainter::TextAntialiasing, true);
    // A newly begun painter has its default font and pen, so the next text must set both.
    m_styleChanged = true;
    return true;
}

bool PrinterSurface::isActive() const
{
    // A deferred job counts as active although its painter is not open yet, since its drawings are
    // being kept.
    return !m_aborted && (m_deferred || m_painter.isActive());
}

void PrinterSurface::abort()
{
    if (m_aborted)
        return;
    m_aborted = true;
    // Dropping the recording keeps a deferred job from ever reaching the printer; finish() also
    // returns early once m_aborted is set.
    m_kept.draws.clear();
    if (!m_painter.isActive())
        return;
    if (m_file) {
        // Only what this job wrote goes; a file of that name stays as it was.
        m_painter.end();
        m_pdf.reset();
        m_file->discard();
        return;
    }
    // The printer is told to abort while the painter is still active, because ending the painter
    // first would complete the job.
    const bool dropped = m_printer->abort();
    m_painter.end();
    // A file printer cannot drop what it wrote, so the half-written file
    // this job made goes instead.
    if (!dropped && !m_printer->outputFileName().isEmpty())
        QFile::remove(m_printer->outputFileName());
}

void PrinterSurface::setStyle(const QString &font, int size, bool bold, bool italic, bool underline,
                              const Color &color)
{
    if (m_deferred) {
        if (!m_aborted)
            m_kept.setStyle(font, size, bold, italic, underline, color);
        return;
    }
    useStyle(font, size, bold, italic, underline, color);
}

void PrinterSurface::useStyle(const QString &font, int size, bool bold, bool italic, bool underline,
                              const Color &color)
{
    m_font = printFont(font, size, bold, italic, underline);
    m_color = color;
    m_styleChanged = true;
    // Underline is left out of the key because it does not change the glyphs; it is set on each
    // run instead. A pixel size of 12 in bold Courier gives "12b-Courier".
    const QString key = QString::number(m_font.pixelSize()) + QLatin1Char(bold ? 'b' : '-') +
                        QLatin1Char(italic ? 'i' : '-') + font;
    std::shared_ptr<Glyphs> &glyphs = m_glyphStyles[key];
    if (!glyphs) {
        glyphs = std::make_shared<Glyphs>();
        glyphs->raw = QRawFont::fromFont(m_font);
    }
    // The plain pointer outlives growth of the hash, because a rehash moves the shared pointers
    // and not the Glyphs they hold.
    m_glyphs = glyphs.get();
}

void PrinterSurface::drawString(const QString &text, int x, int baselineY)
{
    if (text.isEmpty() || m_aborted)
        return;
    if (m_deferred) {
        m_kept.drawString(text, x, baselineY);
        return;
    }
    if (m_painter.isActive())
        paintText(text, x, baselineY);
}

void PrinterSurface::paintText(const QString &text, int x, int baselineY)
{
    // Marks the sheet as begun even if the text leaves no ink, so the next newSheet() really adds
    // a sheet.
    m_firstSheetUsed = true;
    // Font and pen go to the painter only when the style has changed since the last text, so runs
    // of text in one style skip that work.
    if (m_styleChanged) {
        m_painter.setFont(m_font);
        m_painter.setPen(m_color.ToQColor());
        m_styleChanged = false;
    }
    const QString drawn = printableText(text);
    if (!placeGlyphs(drawn)) {
        paintMixedText(drawn, x, baselineY);
        return;
    }
    // Text of nothing but blanks, or of characters that are not drawn, succeeds with no glyphs and
    // needs no run.
    if (m_glyphIndexes.isEmpty())
        return;
    QGlyphRun run;
    run.setRawFont(m_glyphs->raw);
    run.setGlyphIndexes(m_glyphIndexes);
    run.setPositions(m_glyphPositions);
    run.setUnderline(m_font.underline());
    m_painter.drawGlyphRun(QPointF(x, baselineY), run);
}

void PrinterSurface::paintMixedText(const QString &text, int x, int baselineY)
{
    // What the style's font lacks is drawn from a font a PDF can hold, at
    // the advance it was measured with; the rest goes as text.
    double pen = x;
    qsizetype pending = 0;
    // Draws the characters from pending up to end as ordinary text and moves the pen past them. If
    // only the third of four characters has a fallback glyph, the first two are drawn here, then
    // the glyph, then the last one by the call after the loop.
    const auto drawPending = [&](qsizetype end) {
        if (end <= pending)
            return;
        const QString piece = text.sliced(pending, end - pending);
        m_painter.drawText(QPointF(pen, baselineY), piece);
        pen += QFontMetricsF(m_font).horizontalAdvance(piece);
    };
    for (qsizetype k = 0; k < text.size();) {
        const char32_t c = QStringView(text).sliced(k).toUcs4().value(0);
        // A character outside the basic plane takes two UTF-16 units; stepping over both keeps a
        // pair from being split between pieces.
        const qsizetype units = QChar::requiresSurrogates(c) ? 2 : 1;
        const Fallback *fallback = fallbackGlyph(c);
        if (fallback) {
            drawPending(k);
            QGlyphRun run;
            run.setRawFont(fallback->raw);
            run.setGlyphIndexes({fallback->glyph});
            run.setPositions({QPointF(0, 0)});
            m_painter.drawGlyphRun(QPointF(pen, baselineY), run);
            pen += fallback->advance;
            // The next piece of ordinary text starts after this glyph; otherwise the character
            // would be drawn twice.
            pending = k + units;
        }
        k += units;
    }
    drawPending(text.size());
}

// Keeps one entry per character, for the style it was last asked in, and rebuilds it when family,
// pixel size, weight or slant differ. Failures are kept too, with glyph 0, so they are not looked
// up again. The returned pointer holds only until the next insertion, so the caller must use it at
// once.
const PrinterSurface::Fallback *PrinterSurface::fallbackGlyph(char32_t c)
{
    auto known = m_fallbacks.find(c);
    if (known == m_fallbacks.end() || known->size != m_font.pixelSize() || known->bold != m_font.bold() ||
        known->italic != m_font.italic() || known->family != m_font.family()) {
        Fallback made;
        made.family = m_font.family();
        // Text drawing would take a colour font where the desktop prefers
        // one, so even the style's own glyphs go as glyphs.
        if (m_glyphs && m_glyphs->raw.supportsCharacter(c) && printFallbackFont(m_font, c).isValid())
            made.raw = m_glyphs->raw;
        else
            made.raw = printFallbackFont(m_font, c);
        made.size = m_font.pixelSize();
        made.bold = m_font.bold();
        made.italic = m_font.italic();
        const QString unit = QString::fromUcs4(&c, 1);
        // Room for a glyph per unit, as the font asks, though a pair is one.
        quint32 glyphs[2] = {};
        // On input count is the room in the array, on output the number of glyphs; a surrogate
        // pair goes in as two units and must come back as one glyph.
        int count = 2;
        QPointF advance;
        if (made.raw.isValid() &&
            made.raw.glyphIndexesForChars(unit.constData(), int(unit.size()), glyphs, &count) && count == 1)
            made.glyph = glyphs[0];
        // Glyph 0 means the font has no such character. Testing it first skips the advance lookup,
        // and a failed advance also resets the glyph to 0, so a usable entry has both.
        if (made.glyph == 0 ||
            !made.raw.advancesForGlyphIndexes(&made.glyph, &advance, 1, QRawFont::UseDesignMetrics))
            made.glyph = 0;
        made.advance = advance.x();
        known = m_fallbacks.insert(c, made);
    }
    return known->glyph ? &*known : nullptr;
}

namespace {

// Characters that stand for one glyph of their own font at its own
// advance: Latin letters and signs, and the dashes, quotes and marks of
// punctuation. Controls, the soft hyphen, joiners and marks that combine or
// change direction are left to text drawing.
bool plainCharacter(char16_t c)
{
    // The soft hyphen, U+00AD, sits among the printable Latin-1 characters and needs its own test.
    if (c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0xAD)
        return false;
    if (c < 0x0300)
        return true;
    // U+2014, the em dash, passes. The gap from U+2028 to U+202F leaves out line separators and
    // direction controls, and surrogates fail as well, so each accepted character is exactly one
    // UTF-16 unit.
    return (c >= 0x2010 && c <= 0x2027) || (c >= 0x2030 && c <= 0x205E);
}

} // namespace

bool PrinterSurface::learnGlyph(char16_t c, quint32 &glyph, double &advance)
{
    const QChar ch(c);
    int count = 1;
    glyph = 0;
    if (!m_glyphs->raw.glyphIndexesForChars(&ch, 1, &glyph, &count) || count != 1 || glyph == 0)
        return false;
    QPointF point;
    // Design metrics give advances without hinting, so they do not depend on the device's
    // resolution.
    if (!m_glyphs->raw.advancesForGlyphIndexes(&glyph, &point, 1, QRawFont::UseDesignMetrics))
        return false;
    advance = point.x();
    return true;
}

// Turns text into glyphs and positions relative to its start, learning unknown characters on the
// way. It stops at the first character it cannot place; the two lists then hold leftovers, and the
// caller must not use them.
bool PrinterSurface::placeGlyphs(const QString &text)
{
    if (!m_glyphs || !m_glyphs->raw.isValid())
        return false;
    Glyphs &g = *m_glyphs;
    // Sized for the worst case of one glyph per character and cut to n at the end, which avoids
    // growing the lists in the loop.
    m_glyphIndexes.resize(text.size());
    m_glyphPositions.resize(text.size());
    // A blank leaves no ink, only its advance: readers of the file find the
    // word breaks in the gaps, and the page has a fifth fewer glyphs to
    // write. Under an underline the blanks stay, since the rule runs under
    // them.
    const bool keepBlanks = m_font.underline();
    double pen = 0;
    qsizetype n = 0;
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (!plainCharacter(c))
            return false;
        quint32 glyph = 0;
        double advance = 0;
        // Glyph 0 marks an empty slot, which works because learnGlyph() refuses glyph 0.
        if (c < 256 && g.latinGlyph[c]) {
            glyph = g.latinGlyph[c];
            advance = g.latinAdvance[c];
        } else if (auto known = g.others.constFind(c); known != g.others.constEnd()) {
            glyph = known->first;
            advance = known->second;
        } else {
            if (!learnGlyph(c, glyph, advance))
                return false;
            if (c < 256) {
                g.latinGlyph[c] = glyph;
                g.latinAdvance[c] = advance;
            } else {
                g.others.insert(c, {glyph, advance});
            }
        }
        if (c != u' ' || keepBlanks) {
            m_glyphIndexes[n] = glyph;
            m_glyphPositions[n] = QPointF(pen, 0);
            ++n;
        }
        // The pen moves for a skipped blank too. With advances 6, 3 and 6, "a b" gives glyphs at 0
        // and 9; underlined it gives 0, 6 and 9.
        pen += advance;
    }
    m_glyphIndexes.resize(n);
    m_glyphPositions.resize(n);
    return true;
}

void PrinterSurface::drawRule(int x1, int x2, int y, int weight, const Color &color)
{
    if (m_aborted)
        return;
    if (m_deferred)
        m_kept.drawRule(x1, x2, y, weight, color);
    else if (m_painter.isActive()) {
        m_firstSheetUsed = true;
        // Filling with an explicit colour leaves the painter's pen alone, so the text style need
        // not be set again.
        m_painter.fillRect(ruleRect(x1, x2, y, weight), color.ToQColor());
    }
}

void PrinterSurface::clear()
{
    if (m_deferred)
        m_kept.clear();
    else
        m_firstSheetUsed = true;
}

void PrinterSurface::newSheet()
{
    // For a range of pages 3 to 5, a NextPage() before any drawing only claims the sheet the
    // printer already opened; the following one adds a sheet. A range from page 1 adds a sheet
    // each time.
    const bool opensFirstSheet = !m_firstSheetUsed && m_firstPage > 1;
    m_firstSheetUsed = true;
    if (!opensFirstSheet) {
        // The painter runs on the PDF writer when there is one, so the page break must go to that
        // device and not to the printer.
        if (m_pdf)
            m_pdf->newPage();
        else
            m_printer->newPage();
    }
    m_styleChanged = true;
}

void PrinterSurface::NextPage()
{
    if (m_aborted)
        return;
    if (m_deferred) {
        m_kept.NextPage();
        return;
    }
    if (m_painter.isActive())
        newSheet();
}

// One kept drawing, now on the printer; a run of texts in one style makes
// its font once.
void PrinterSurface::draw(const RecordingSurface::Draw &d, const RecordingSurface::Draw *before)
{
    switch (d.kind) {
    case RecordingSurface::Draw::Kind::Text:
        // Replay calls useStyle() and paintText() directly, because setStyle() and drawString()
        // would record again while m_deferred is set.
        if (!before || before->font != d.font || before->size != d.size || before->bold != d.bold ||
            before->italic != d.italic || before->underline != d.underline || before->color != d.color) {
            useStyle(d.font, d.size, d.bold, d.italic, d.underline, d.color);
        }
        paintText(d.text, d.x, d.y);
        break;
    case RecordingSurface::Draw::Kind::Rule:
        m_firstSheetUsed = true;
        m_painter.fillRect(ruleRect(d.x, d.x2, d.y, d.weight), d.color.ToQColor());
        break;
    case RecordingSurface::Draw::Kind::NextPage:
        newSheet();
        break;
    case RecordingSurface::Draw::Kind::Clear:
        m_firstSheetUsed = true;
        break;
    }
}

// ---- The recorder -------------------------------------------------------------

RecordingSurface::RecordingSurface(int width, int height) : m_width(width), m_height(height)
{
}

void RecordingSurface::setStyle(const QString &font, int size, bool bold, bool italic, bool underline,
                                const Color &color)
{
    m_style.font = font;
    m_style.size = size;
    m_style.bold = bold;
    m_style.italic = italic;
    m_style.underline = underline;
    m_style.color = color;
}

void RecordingSurface::drawString(const QString &text, int x, int baselineY)
{
    // Each text carries a full copy of the current style, so a later setStyle() does not alter
    // what is already recorded.
    Draw d = m_style;
    d.kind = Draw::Kind::Text;
    d.text = text;
    d.x = x;
    d.y = baselineY;
    draws.append(d);
}

void RecordingSurface::drawRule(int x1, int x2, int y, int weight, const Color &color)
{
    // Starts from a blank Draw, not m_style, because a rule has its own colour and no font.
    Draw d;
    d.kind = Draw::Kind::Rule;
    d.x = x1;
    d.x2 = x2;
    d.y = y;
    d.weight = weight;
    d.color = color;
    draws.append(d);
}

void RecordingSurface::clear()
{
    Draw d;
    d.kind = Draw::Kind::Clear;
    draws.append(d);
}

void RecordingSurface::NextPage()
{
    Draw d;
    d.kind = Draw::Kind::NextPage;
    draws.append(d);
}

QStringList RecordingSurface::texts(int page) const
{
    // With "A", a new page, then "B" recorded, page 2 gives "B", page 0 gives both, and page 3
    // gives an empty list.
    QStringList out;
    int current = 1;
    for (const Draw &d : draws) {
        if (d.kind == Draw::Kind::NextPage)
            ++current;
        else if (d.kind == Draw::Kind::Text && (page <= 0 || page == current))
            out << d.text;
    }
    return out;
}

QList<RecordingSurface::Draw> RecordingSurface::ofKind(Draw::Kind kind) const
{
    QList<Draw> out;
    for (const Draw &d : draws)
        if (d.kind == kind)
            out << d;
    return out;
}

int RecordingSurface::pageCount() const
{
    // An empty recording still counts as one page, as the first page needs no NextPage().
    return 1 + int(ofKind(Draw::Kind::NextPage).size());
}
