#pragma once

#include <functional>
#include <QColor>
#include <QHash>
#include <QString>
#include <QStringList>

#include <Qsci/qsciscintilla.h>

class PaTrie;
class Picture;
class QPixmap;
class scriptSyntaxLexer;

// The script editor's editing field. Positions are QString indexes into the
// text, line numbers count from 0; lines end in LF. Setting the whole text
// starts a clean field with nothing to undo; assigning SelText is one undo
// step.
class CustomEditField : public QsciScintilla
{
    Q_OBJECT
public:
    explicit CustomEditField(QWidget *parent = nullptr);
    ~CustomEditField() override;

    QString Text() const;
    void setText(const QString &text) override;
    // The whole text replaced as the user's own edit that leaves nothing to
    // undo: the field counts as changed.
    void replaceAllTextKeepingDirty(const QString &text);

    int SelStart() const;
    int SelLength() const;
    // Puts the caret there, with nothing selected.
    void setSelStart(int start);
    // Selects that many units from the selection's start.
    void setSelLength(int length);
    QString SelText() const;
    void setSelText(const QString &text);

    int LineCount() const { return lines(); }
    int LineNumAtCharPos(int position) const;
    int CharPosAtLineNum(int line) const;
    int CharPosAtXY(int x, int y) const;
    // The line's text with its line end.
    QString GetLine(int line) const;
    // Selects the line without its line end; beeps for a line that does not exist.
    void SelectLine(int line, bool redraw);
    int CaretLine() const;
    int ScrollPosition() const { return firstVisibleLine(); }
    void setScrollPosition(int line) { setFirstVisibleLine(line); }

    // The gutter picture of a line (the error mark).
    void LineIcon(int line, const QPixmap &picture);
    void LineIcon(int line, const Picture &picture);
    bool hasLineIcon(int line) const;
    void ClearLineIcons();
    // Dirty-line marks are not shown in this field; clearing them is a no-op
    // kept for the callers that expect it.
    void ClearDirtyLines() {}
    void InvalidateAllLines();

    bool IsDirty() const;
    // The text as written now counts as saved.
    void clearDirty();
    bool CanUndo() const { return isUndoAvailable(); }
    bool CanRedo() const { return isRedoAvailable(); }

    void setTextFont(const QString &family, int size);
    void setDisplayInvisibleCharacters(bool show);
    void setSyntaxDefinition(const class HighlightDefinition &definition);
    scriptSyntaxLexer *lexerOfField() const { return m_lexer; }

    // The words Tab completes from; none turns completion off.
    void setAutocomplete(const PaTrie *words) { m_words = words; }
    // What Tab does at the caret: completes the word before it when the
    // words hold completions, else types a tab. Ctrl+Shift+Space always
    // types a tab.
    bool completeAtCaret();
    void insertLiteralTab();
    // The word before the caret that completion works on.
    QString prefixAtCaret() const;

    // The background a line gets; asked for every line shown.
    std::function<bool(int line, QColor &colour)> backgroundForLine;
    // Whether a line shown gets rules along its top and bottom edges.
    std::function<bool(int line)> ruleBelowLine;
    void refreshLineBackgrounds();

signals:
    void dirtyChanged(bool dirty);
    void gutterClicked(int line);
    void mouseMovedAt(int x, int y);
    // Line from 1, column from 0, selection length, as the information bar shows them.
    void selChanged(int line, int column, int length);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void putWholeText(const QString &text);
    QString textRange(long start, long end) const;
    long bytePos(int position) const;
    int unitPos(long bytePosition) const;
    void reportSelection();
    int markerForColour(const QColor &colour);

    scriptSyntaxLexer *m_lexer;
    const PaTrie *m_words = nullptr;
    bool m_forcedDirty = false;
    bool m_lastDirty = false;
    QHash<QRgb, int> m_backgroundMarkers;
    long m_completionStart = -1;
    struct ShadedView
    {
        int first = -1, last = -1, caretLine = -1, lines = -1;
        bool operator==(const ShadedView &) const = default;
    };
    ShadedView m_shaded;
};
