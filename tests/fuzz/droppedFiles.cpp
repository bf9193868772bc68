// Any files may be dropped on a document's section list, imported as a
// folder or opened as plain text. The input is a run of files, each a byte
// choosing its name, two bytes of length (big-endian) and its bytes; the
// first byte of the input says what is done with them: dropped (0), their
// folder imported (1) or the first opened (2), with a text item dropped
// after the files when its bit 2 is set. Each road ends in a window whose
// rows are its sections, each with styled text holding its text, named,
// the names unique, and never in a fault.
#include "documentWindowSetup.h"

#include "core/GlobalsModule.h"
#include "platform/DragItem.h"
#include "platform/Listbox.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <array>
#include <cstddef>
#include <cstdint>

namespace {

const std::array<const char *, 12> kNames = {"Chapter.txt",      "notes",
                                             "Report.rtf",       "Old.pdb",
                                             "Palm.doc",         "Draft.md",
                                             "Untitled",         "Notes.TEXT",
                                             ".hidden.txt",      "Letter.rtfd/TXT.rtf",
                                             "with\rreturn.txt", "Chapter.txt.ascii"};

void check(const docWindow &w)
{
    const qsizetype sections = w.theText.size() - 1;
    if (w.topicsList->ListCount() != sections)
        __builtin_trap();
    QSet<QString> names;
    for (qsizetype i = 1; i <= sections; ++i) {
        const auto &section = w.theText.at(i);
        if (!section || !section->sText || section->sText->Text() != section->text ||
            section->name.isEmpty() || names.contains(section->name.toCaseFolded()))
            __builtin_trap();
        names.insert(section->name.toCaseFolded());
    }
}

void closeDocuments()
{
    while (auto *front = qobject_cast<docWindow *>(QuovelleApp::returnFrontDoc())) {
        QPointer<docWindow> w = front;
        dropWindow(w);
        if (w)
            __builtin_trap(); // a window that does not close
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    prepareDocumentReaders();
    static QTemporaryDir top;
    const QString folder = top.filePath(QStringLiteral("dropped"));
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);

    QStringList paths;
    for (size_t at = 1; at + 3 <= size;) {
        const QString path = QDir(folder).filePath(QString::fromLatin1(kNames[data[at] % kNames.size()]));
        const size_t length = qMin(size_t((data[at + 1] << 8) | data[at + 2]), size - at - 3);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(reinterpret_cast<const char *>(data + at + 3), qint64(length));
        const QString dropped =
            path.contains(QLatin1String(".rtfd/")) ? QFileInfo(path).absolutePath() : path;
        if (!paths.contains(dropped))
            paths << dropped;
        at += 3 + length;
    }

    gAutoName = true;
    ModalAnswers::clear();
    for (int i = 0; i < 4; ++i)
        ModalAnswers::pushAcknowledge();
    const int road = data[0] & 3;
    if (road == 1) {
        gImportFolder = FolderItem(folder);
        theApp()->newDoc();
    } else if (road == 2) {
        if (paths.isEmpty())
            return 0;
        theApp()->openFile(FolderItem(paths.first()));
    } else {
        QPointer<docWindow> w = Window::create<docWindow>();
        auto section = std::make_shared<TextClass>();
        section->name = QStringLiteral("Chapter.txt");
        section->sText = std::make_shared<StyledText>();
        w->appendSection(section);
        DragItem drag;
        for (qsizetype i = 0; i < paths.size(); ++i) {
            if (i > 0)
                drag.AddItem();
            drag.setFolderItem(FolderItem(paths.at(i)));
        }
        if (data[0] & 4) {
            if (!paths.isEmpty())
                drag.AddItem();
            drag.setText(QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size)));
        }
        drag.Rewind();
        w->topicsList_DropObject(drag, DragItem::DragActionCopy);
        check(*w);
        dropWindow(w);
    }
    if (auto *front = qobject_cast<docWindow *>(QuovelleApp::returnFrontDoc()))
        check(*front);
    closeDocuments();
    ModalAnswers::clear();
    return 0;
}
