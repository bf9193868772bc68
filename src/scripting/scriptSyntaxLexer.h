#pragma once

#include "scripting/HighlightDefinition.h"

#include <Qsci/qscilexercustom.h>

// Colours script text after a syntax definition: comments, strings, numbers,
// keywords, type names and built-in functions. Every construct ends at its
// line's end, so a styling pass starts at a line's start with no state.
class scriptSyntaxLexer : public QsciLexerCustom
{
    Q_OBJECT
public:
    enum Style { Default = 0, Comment, Keyword, String, Number, Function, Type };

    explicit scriptSyntaxLexer(QObject *parent = nullptr);
    void setDefinition(const HighlightDefinition &definition) { m_definition = definition; }
    const HighlightDefinition &definition() const { return m_definition; }

    const char *language() const override { return "ZEZavure"; }
    QString description(int style) const override;
    QColor defaultColor(int style) const override;
    void styleText(int start, int end) override;

    // The styles of one line of UTF-8, one per byte; what styleText applies.
    QByteArray styleLine(const QByteArray &line) const;

private:
    HighlightDefinition m_definition;
};
