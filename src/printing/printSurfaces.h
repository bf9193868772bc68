#pragma once

#include "printing/PrintSurface.h"

#include <memory>
#include <QFont>
#include <QHash>
#include <QList>
#include <QPainter>
#include <QRawFont>

class AtomicFileWriter;
class Picture;
class QPdfWriter;
class QPrinter;

// What the user reads when a printer job cannot start.
extern const QString kCouldNotOpen;

// The text a surface draws for a piece of print text: a CR is not drawn (it
// has no width either), nor is the section marker (the character 0), and a
// TAB stands as the four blanks it was measured as.
QString printableText(const QString &text);

// The preview's page picture, drawn through the picture's own Graphics. The
// picture may carry a device pixel ratio: coordinates stay points.
class PictureSurface : public PrintSurface
{
public:
    explicit PictureSurface(Picture &picture);

    int Width() const override;
    int Height() const override;
    void setStyle(const QString &font, int size, bool bold, bool italic, bool underline,
                  const Color &color) override;
    void drawString(const QString &text, int x, int baselineY) override;
    void drawRule(int x1, int x2, int y, int weight, const Color &color) override;
    void clear() override;

private:
    Picture &m_picture;
    QFont m_font;
    Color m_color;
};

// What a print job drew, in order, for tests and the fuzz target: every
// string with the style it was drawn in, every rule, clear and new page.
class RecordingSurface : public PrintSurface
{
public:
    struct Draw
    {
        enum class Kind { Text, Rule, Clear, NextPage };
        Kind kind = Kind::Text;
        QString text;
        int x = 0;
        int y = 0;
        // A rule's right end and thickness.
        int x2 = 0;
        int weight = 0;
        QString font;
        QString family;
        int size = 0;
        bool bold = false;
        bool italic = false;
        bool underline = false;
        Color color;
    };

    explicit RecordingSurface(int width = 612, int height = 792);

    int Width() const override { return m_width; }
    int Height() const override { return m_height; }
    void setStyle(const QString &font, int size, bool bold, bool italic, bool underline,
                  const Color &color) override;
    void drawString(const QString &text, int x, int baselineY) override;
    void drawRule(int x1, int x2, int y, int weight, const Color &color) override;
    void clear() override;
    void NextPage() override;
    int FirstPage() const override { return firstPage; }
    int LastPage() const override { return lastPage; }
    int Copies() const override { return copies; }

    // The strings drawn, in order; of one page when page > 0 (pages are
    // counted from 1, each NextPage beginning the next).
    QStringList texts(int page = 0) const;
    QList<Draw> ofKind(Draw::Kind kind) const;
    // 1 + the NextPage calls.
    int pageCount() const;

    int firstPage = 1;
    int lastPage = kLastOfAllPages;
    int copies = 1;
    QList<Draw> draws;

private:
    int m_width;
    int m_height;
    Draw m_style;
};

// A printer job: the painter is scaled to points on the whole sheet, so the
// page's (0, 0) is the paper's corner. The job goes to the printer when the
// surface is destroyed, unless it was aborted.
//
// A PDF file is drawn as the job goes into a file beside its name, which
// takes the name only when the job finishes whole; an aborted or failed job
// leaves a file of that name as it was. A printer queue cannot take back
// what it was sent, so a deferred job keeps its drawing and hands it to the
// printer only when it ends unaborted.
class PrinterSurface : public PrintSurface
{
public:
    // firstPage to lastPage: the range the user chose; copies: how many
    // times the caller is to print the pages itself (1 when the driver makes
    // the copies).
    PrinterSurface(std::unique_ptr<QPrinter> printer, int firstPage, int lastPage, int copies,
                   bool deferred = false);
    ~PrinterSurface() override;

    // False when the printer or file could not be opened, or the job was
    // aborted; nothing is drawn then.
    bool isActive() const;
    // Why the file could not be opened; empty when it was, or for a printer.
    QString openError() const;
    void abort() override;
    QString finish() override;
    QPrinter &printer() { return *m_printer; }

    int Width() const override { return m_width; }
    int Height() const override { return m_height; }
    void setStyle(const QString &font, int size, bool bold, bool italic, bool underline,
                  const Color &color) override;
    void drawString(const QString &text, int x, int baselineY) override;
    void drawRule(int x1, int x2, int y, int weight, const Color &color) override;
    // A new sheet is blank already; clearing only marks it begun.
    void clear() override;
    void NextPage() override;
    int FirstPage() const override { return m_firstPage; }
    int LastPage() const override { return m_lastPage; }
    int Copies() const override { return m_copies; }

private:
    // The glyphs of one drawn style, learnt character by character: text
    // goes to the printer as glyphs placed at their advances, as it was
    // measured, with no shaping on the way.
    struct Glyphs
    {
        QRawFont raw;
        // Per Latin-1 character: its glyph (0: not learnt yet) and advance.
        quint32 latinGlyph[256] = {};
        double latinAdvance[256] = {};
        QHash<char16_t, std::pair<quint32, double>> others;
    };

    bool begin();
    void useStyle(const QString &font, int size, bool bold, bool italic, bool underline, const Color &color);
    void paintText(const QString &text, int x, int baselineY);
    // Fills m_glyphIndexes and m_glyphPositions for text (a blank only
    // moves the pen, unless it is underlined); false when a
    // character is not a plain one of the style's font, so text is drawn
    // as text instead (fallback fonts, marks, invisible characters).
    bool placeGlyphs(const QString &text);
    // Text that is not all plain characters of the style's font.
    void paintMixedText(const QString &text, int x, int baselineY);
    // A character in the style's font, or in the font printing takes it
    // from when the style's lacks it, at the style's size; null for a mark,
    // a control or a format character, or one that no font has.
    struct Fallback
    {
        QRawFont raw;
        quint32 glyph = 0;
        double advance = 0;
        QString family;
        int size = 0;
        bool bold = false;
        bool italic = false;
    };
    const Fallback *fallbackGlyph(char32_t c);
    bool learnGlyph(char16_t c, quint32 &glyph, double &advance);
    void newSheet();
    void draw(const RecordingSurface::Draw &d, const RecordingSurface::Draw *before);

    std::unique_ptr<QPrinter> m_printer;
    // A PDF file's job: what it is written into, and what writes it.
    std::unique_ptr<AtomicFileWriter> m_file;
    std::unique_ptr<QPdfWriter> m_pdf;
    QString m_openError;
    bool m_finished = false;
    bool m_deferred = false;
    bool m_aborted = false;
    RecordingSurface m_kept;
    QPainter m_painter;
    int m_width = 0;
    int m_height = 0;
    int m_firstPage = 1;
    int m_lastPage = kLastOfAllPages;
    int m_copies = 1;
    QFont m_font;
    Color m_color;
    bool m_styleChanged = true;
    QHash<QString, std::shared_ptr<Glyphs>> m_glyphStyles;
    QHash<char32_t, Fallback> m_fallbacks;
    Glyphs *m_glyphs = nullptr;
    QList<quint32> m_glyphIndexes;
    QList<QPointF> m_glyphPositions;
    // The printer opens the job's first sheet itself: a range that starts
    // past page 1 begins it with NextPage, which must not add a blank one.
    bool m_firstSheetUsed = false;
};
