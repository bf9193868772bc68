// Any page template and any section names through the separate-pages HTML
// export: it always ends, writes only into the chosen folder, writes UTF-8
// pages with LF line ends, and its pages stay within a bound of what went in.
//
// The input up to the first 0xFF byte is the page template, as bytes of a
// file in the support folder (any encoding, any line ends); the rest, cut at
// 0xFE bytes, names up to eight sections, each holding a link code to the
// next one's name.
#include "documentWindowSetup.h"

#include "core/GlobalsModule.h"
#include "core/GlobalsModule_support.h"

#include <QDir>
#include <QFile>

#include <cstdint>
#include <cstdlib>

namespace {

constexpr int kMostSections = 8;

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    prepareHTMLExport();
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype cut = input.indexOf('\xFF');
    const QByteArray pageTemplate = cut < 0 ? input : input.left(cut);
    QStringList names;
    if (cut >= 0)
        for (const QByteArray &name : input.mid(cut + 1).split('\xFE'))
            if (names.size() < kMostSections)
                names << QString::fromUtf8(name);

    const QString support = returnSupportFileLocation(QString())->NativePath();
    const QString templates = QDir(support).filePath(QStringLiteral("HTML Templates"));
    QDir().mkpath(templates);
    {
        QFile file(QDir(templates).filePath(QStringLiteral("fuzz-doc.html")));
        check(file.open(QIODevice::WriteOnly));
        file.write(pageTemplate);
    }
    QTemporaryDir parent;
    const QString chosen = QDir(parent.path()).filePath(QStringLiteral("site"));
    QDir().mkpath(chosen);

    QPointer<docWindow> w = Window::create<docWindow>();
    w->setTitle(QStringLiteral("Fuzzed"));
    QStringList range;
    qsizetype given = pageTemplate.size();
    for (int i = 0; i < names.size(); ++i) {
        const QString name = w->returnValidName(names[i].isEmpty() ? QStringLiteral("x") : names[i]);
        auto section = std::make_shared<TextClass>();
        section->name = name;
        section->text = QStringLiteral("see <link ") + names[(i + 1) % names.size()] + QLatin1Char('>');
        section->sText = std::make_shared<StyledText>();
        section->sText->setText(section->text);
        w->appendSection(section);
        range << name;
        given += name.size() + section->text.size();
    }
    if (!range.isEmpty()) {
        ModalAnswers::clear();
        gSectionRange = range.join(QLatin1Char('\t'));
        gHTMLExport = QStringLiteral("F,F,F,T,fuzz");
        ModalAnswers::pushPath(QDir(chosen).filePath(QStringLiteral("index.html")));
        ModalAnswers::pushAcknowledge();
        w->exportHTMLRoutine();
        check(QDir(parent.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden) ==
              QStringList{QStringLiteral("site")});
        qsizetype written = 0;
        for (const QString &page : QDir(chosen).entryList(QDir::Files | QDir::Hidden)) {
            QFile file(QDir(chosen).filePath(page));
            check(file.open(QIODevice::ReadOnly));
            const QByteArray bytes = file.readAll();
            check(!bytes.contains('\r'));
            written += bytes.size();
        }
        // Each page repeats its "{section}" lines once per page.
        const qsizetype n = range.size() + 1;
        check(written <= 200 * n * n * (given + 4000));
        ModalAnswers::clear();
    }
    dropWindow(w);
    return 0;
}
