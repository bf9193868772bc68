#include "storage/documentImport.h"

#include "core/TextClass.h"
#include "docwindow/docWindow.h"
#include "platform/regularFile.h"
#include "platform/StyleRun.h"
#include "platform/TextEncoding.h"

#include <QFile>

namespace {

constexpr QChar kTab(9);
constexpr QChar kCR(13);
constexpr QChar kLF(10);
// Where a PalmDOC database keeps its type and creator.
constexpr qsizetype kPalmTypeOffset = 60;

bool endsWith(const QString &name, const char *ending)
{
    return name.endsWith(QLatin1String(ending), Qt::CaseInsensitive);
}

QString modelLineEnds(QString text)
{
    text.replace(QStringLiteral("\r\n"), QString(kCR));
    text.replace(kLF, kCR);
    return text;
}

} // namespace

QString checkNameMatch(const docWindow &w, const QString &wantedName)
{
    QString candidate = wantedName;
    int clashes = 0;
    for (qsizetype j = 1; j < w.theText.size();) {
        const auto &section = w.theText.at(j);
        if (section && section->name.compare(candidate, Qt::CaseInsensitive) == 0) {
            ++clashes;
            candidate = wantedName + u' ' + QString::number(clashes);
            j = 1;
        } else {
            ++j;
        }
    }
    return candidate;
}

void replaceTabs(StyledText &styled, const QString &tabWidth)
{
    if (tabWidth == QLatin1String("<tab>") || !styled.Text().contains(kTab))
        return;
    StyledText replaced;
    for (int i = 0; i < styled.StyleRunCount(); ++i) {
        StyleRun run = styled.StyleRun(i);
        run.setText(run.Text().replace(kTab, tabWidth));
        replaced.AppendStyleRun(run);
    }
    styled = replaced;
}

std::optional<StyledText> readPlainTextFile(const FolderItem &file, const QString &font, int size,
                                            PlainTextRefusal *why)
{
    const auto refuse = [why](PlainTextRefusal refusal) {
        if (why)
            *why = refusal;
        return std::nullopt;
    };
    refuse(PlainTextRefusal::None);
    QFile device(file.NativePath());
    if (!openRegularFile(device))
        return refuse(PlainTextRefusal::Unreadable);
    if (device.size() > kLargestTextFile)
        return refuse(PlainTextRefusal::TooLarge);
    if (looksBinary(device.peek(kTextHeadLength)))
        return refuse(PlainTextRefusal::NotText);
    const QByteArray bytes = device.readAll();
    StyleRun run;
    run.setFont(font);
    run.setSize(size);
    run.setText(modelLineEnds(decodeText(bytes, detectTextEncoding(bytes))));
    StyledText styled;
    styled.AppendStyleRun(run);
    return styled;
}

bool isRTFName(const QString &name)
{
    return endsWith(name, ".rtf") || endsWith(name, ".rtfd");
}

bool isPalmDOCFile(const FolderItem &file)
{
    const QString name = file.Name();
    if (endsWith(name, ".pdb") || endsWith(name, ".doc") || endsWith(name, ".prc"))
        return true;
    const QString type = file.MacType();
    if (type.compare(QLatin1String("PRC "), Qt::CaseInsensitive) == 0 ||
        type.compare(QLatin1String("BINA"), Qt::CaseInsensitive) == 0)
        return true;
    QFile device(file.NativePath());
    if (!openRegularFile(device))
        return false;
    const QByteArray head = device.read(kPalmTypeOffset + 8);
    return head.size() == kPalmTypeOffset + 8 && head.mid(kPalmTypeOffset, 8) == "TEXtREAd";
}

bool isImportableText(const FolderItem &item)
{
    if (item.Directory() || !item.Visible() || !item.Exists())
        return false;
    const QString name = item.Name();
    if (endsWith(name, ".txt") || endsWith(name, ".text") || endsWith(name, ".ascii") ||
        endsWith(name, ".md"))
        return true;
    return item.MacType().compare(QLatin1String("TEXT"), Qt::CaseInsensitive) == 0 && !isPalmDOCFile(item);
}
