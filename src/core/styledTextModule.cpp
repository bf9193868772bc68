#include "core/styledTextModule.h"

#include "platform/EditField.h"
#include "platform/RuntimeException.h"
#include "platform/StyledText.h"
#include "platform/StyleRun.h"

namespace {

template <typename T> T &required(const std::shared_ptr<T> &value, const char *what)
{
    if (!value)
        throw NilObjectException(QStringLiteral("%1 is nil").arg(QLatin1String(what)));
    return *value;
}

StyleRun copiedRun(const StyleRun &source, const QString &text)
{
    StyleRun run;
    copyStyleRun(run, source);
    run.setText(text);
    return run;
}

void appendCopies(StyledText &into, const StyledText &from)
{
    const int count = from.StyleRunCount();
    for (int i = 0; i < count; ++i) {
        StyleRun run;
        copyStyleRun(run, from.StyleRun(i));
        into.AppendStyleRun(run);
    }
}

} // namespace

void copyStyleRun(StyleRun &destination, const StyleRun &source)
{
    StyleRun run;
    run.setBold(source.Bold());
    run.setItalic(source.Italic());
    run.setUnderline(source.Underline());
    run.setSize(source.Size());
    run.setFont(source.Font());
    run.setTextColor(source.TextColor());
    run.setText(source.Text());
    destination = run;
}

std::shared_ptr<StyledText> copyStyledText(const std::shared_ptr<StyledText> &source)
{
    if (!source)
        return nullptr;
    // A styled text is a value whose characters are shared until one side
    // changes them, so the copy costs its runs, not a second novel.
    return std::make_shared<StyledText>(*source);
}

std::shared_ptr<StyledText> combineStyledText(const std::shared_ptr<StyledText> &first,
                                              const std::shared_ptr<StyledText> &second)
{
    const StyledText &a = required(first, "combineStyledText: first");
    const StyledText &b = required(second, "combineStyledText: second");
    auto result = std::make_shared<StyledText>();
    appendCopies(*result, a);
    appendCopies(*result, b);
    return result;
}

std::shared_ptr<StyledText> insertIntoStyledText(const std::shared_ptr<StyledText> &piece,
                                                 const std::shared_ptr<StyledText> &target, int position)
{
    const StyledText &inserted = required(piece, "insertIntoStyledText: piece");
    const StyledText &host = required(target, "insertIntoStyledText: target");
    if (position == 0)
        return combineStyledText(piece, target);
    if (position == host.Length())
        return combineStyledText(target, piece);

    auto result = std::make_shared<StyledText>();
    bool split = false;
    const int count = host.StyleRunCount();
    for (int i = 0; i < count; ++i) {
        const Range range = host.StyleRunRange(i);
        const StyleRun run = host.StyleRun(i);
        if (!split && range.StartPos <= position && position <= range.EndPos()) {
            split = true;
            const int head = position - range.StartPos;
            result->AppendStyleRun(copiedRun(run, run.Text().left(head)));
            appendCopies(*result, inserted);
            result->AppendStyleRun(copiedRun(run, run.Text().mid(head)));
        } else {
            StyleRun copy;
            copyStyleRun(copy, run);
            result->AppendStyleRun(copy);
        }
    }
    return result;
}

void appendStyledText(const std::shared_ptr<StyledText> &target, const std::shared_ptr<StyledText> &source,
                      const std::optional<StyleRun> &separator)
{
    StyledText &into = required(target, "appendStyledText: target");
    const StyledText &from = required(source, "appendStyledText: source");
    // Appending a text to itself reads its runs as they were before.
    const StyledText before = &into == &from ? from : StyledText();
    const StyledText &runs = &into == &from ? before : from;
    if (separator)
        into.AppendStyleRun(*separator);
    // Run by run: a merge appends section after section onto one target, and
    // each run's append grows it by amortised constant steps.
    const int count = runs.StyleRunCount();
    for (int i = 0; i < count; ++i)
        into.AppendStyleRun(runs.StyleRun(i));
}

void assignStyledText(EditField *field, const std::shared_ptr<StyledText> &source)
{
    if (!source)
        return;
    if (!field)
        throw NilObjectException(QStringLiteral("assignStyledText: field is nil"));
    // One pass: the field lays out once for the whole text, so there is no
    // need to hide it while it fills, and a hidden work field stays hidden.
    field->setStyledText(*source);
}

void styleTheEditfield(EditField *field, const QString &text, const std::shared_ptr<StyledText> &source)
{
    Q_UNUSED(text)
    assignStyledText(field, source);
}
