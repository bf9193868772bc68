/*
 * Follows a DragItem through its trip into QMimeData and back, both within the program and out to
 * other programs. The flag given to toMimeData decides whether private kinds go along;
 * fromMimeData then rebuilds the items on the receiving side. One drag can hold several items,
 * with one of them current, and the getters and setters act on that one. AcceptedTypes looks
 * through all of them to decide whether a drop is welcome.
 */
#include "platform/DragItem.h"

#include "platform/StyleRun.h"

#include <functional>
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

namespace {

// One bold run, so that a trip that kept the characters but lost the style would not compare
// equal.
StyledText boldHello()
{
    StyledText text;
    StyleRun run;
    run.setText("Hello");
    run.setBold(true);
    text.AppendStyleRun(run);
    return text;
}

TEST(DragItem, EachKindTravelsWithinTheProgramAndOnlyPublicOnesLeaveIt)
{
    struct Case
    {
        const char *kind;
        std::function<void(DragItem &)> fill;
        std::function<bool(const DragItem &)> arrived;
        bool leavesProgram;
    };
    // Each row fills one kind of data and tells how to recognise it on arrival. Private data and
    // styled text are the two that must stay inside the program.
    const Case cases[] = {
        {"public data", [](DragItem &d) { d.setMacData("dragSection", "Intro"); },
         [](const DragItem &d) {
             return d.MacDataAvailable("dragSection") && d.MacData("dragSection") == "Intro";
         },
         true},
        {"private data", [](DragItem &d) { d.setPrivateMacData("SCTN", "Intro"); },
         [](const DragItem &d) {
             return d.PrivateMacDataAvailable("SCTN") && d.PrivateMacData("SCTN") == "Intro";
         },
         false},
        {"text", [](DragItem &d) { d.setText("one\rtwo"); },
         [](const DragItem &d) { return d.TextAvailable() && d.Text() == "one\rtwo"; }, true},
        {"styled text", [](DragItem &d) { d.setStyledText(boldHello()); },
         [](const DragItem &d) { return d.StyledTextAvailable() && d.StyledText() == boldHello(); }, false},
        {"RTF", [](DragItem &d) { d.setRTFData("{\\rtf1 Hi}"); },
         [](const DragItem &d) { return d.StyledTextAvailable() && d.RTFData() == "{\\rtf1 Hi}"; }, true},
        {"file", [](DragItem &d) { d.setFolderItem(FolderItem("/tmp/Report.RTF")); },
         [](const DragItem &d) { return d.FolderItemAvailable() && d.FolderItem()->Name() == "Report.RTF"; },
         true},
        {"raw data", [](DragItem &d) { d.setRawData("application/x-other", "\x01\x02"); },
         [](const DragItem &d) { return d.RawData("application/x-other") == "\x01\x02"; }, true},
    };
    for (const Case &c : cases) {
        DragItem drag;
        c.fill(drag);
        EXPECT_TRUE(c.arrived(DragItem::fromMimeData(drag.toMimeData(true).get()))) << c.kind;
        // The QMimeData is a temporary that ends with this statement, while outside is read
        // afterwards, so a DragItem can't rely on the QMimeData it was made from.
        const DragItem outside = DragItem::fromMimeData(drag.toMimeData(false).get());
        EXPECT_EQ(c.arrived(outside), c.leavesProgram) << c.kind;
        // Nothing else turns up on the way.
        EXPECT_EQ(outside.TextAvailable(), QString(c.kind) == "text") << c.kind;
    }
}

TEST(DragItem, TextMeetsOtherProgramsWithTheirLineEnds)
{
    DragItem drag;
    drag.setText("a\rb");
    EXPECT_EQ(drag.toMimeData(false)->text(), "a\nb");

    QMimeData foreign;
    foreign.setText("one\r\ntwo\nthree");
    EXPECT_EQ(DragItem::fromMimeData(&foreign).Text(), "one\rtwo\rthree");
}

TEST(DragItem, DataTypesGetMimeTypesOfTheirOwn)
{
    struct Case
    {
        const char *type;
        const char *mime;
    };
    // Characters that don't fit a MIME name are written as an underscore and their hex code: the
    // space in "RTF " becomes _20. The underscore itself becomes _5F, so that an escape can't be
    // confused with a plain underscore.
    const Case cases[] = {
        {"dragSection", "application/x-quovelle-dragSection"},
        {"SCTN", "application/x-quovelle-SCTN"},
        {"RTF ", "application/x-quovelle-RTF_20"},
        {"a_b", "application/x-quovelle-a_5Fb"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(DragItem::mimeTypeFor(c.type), c.mime);
        // Another program's drop of that format reads back as the type.
        QMimeData foreign;
        foreign.setData(c.mime, "x");
        EXPECT_EQ(DragItem::fromMimeData(&foreign).MacData(c.type), "x") << c.type;
    }
}

TEST(DragItem, SeveralFilesAreSeveralItems)
{
    QMimeData foreign;
    // Four URLs but three items: the web address is no local file and gets no item of its own.
    foreign.setText("dropped");
    foreign.setUrls({QUrl::fromLocalFile("/tmp/a.rtf"), QUrl("https://example.org/x"),
                     QUrl::fromLocalFile("/tmp/b.txt"), QUrl::fromLocalFile("/tmp/c.pdb")});
    DragItem drop = DragItem::fromMimeData(&foreign);
    QStringList names;
    // The drop starts out on its first item, so the body has to run before NextItem is called for
    // the first time. NextItem returns false once no item is left, and keeps doing so.
    do {
        names << (drop.FolderItemAvailable() ? drop.FolderItem()->Name() : QString("-"));
    } while (drop.NextItem());
    EXPECT_EQ(names, (QStringList{"a.rtf", "b.txt", "c.pdb"}));
    EXPECT_FALSE(drop.NextItem());
    EXPECT_FALSE(drop.TextAvailable()); // the text came with the first item only
    // Goes back to the first item, where the text is.
    drop.Rewind();
    EXPECT_EQ(drop.Text(), "dropped");

    // Items made here keep their order too, and every file leaves with them.
    DragItem made;
    made.setFolderItem(FolderItem("/tmp/1"));
    // The new item becomes the current one; without this call the second setFolderItem would act
    // on the first item again.
    made.AddItem();
    made.setFolderItem(FolderItem("/tmp/2"));
    EXPECT_EQ(made.toMimeData(false)->urls().size(), 2);
    DragItem back = DragItem::fromMimeData(made.toMimeData().get());
    EXPECT_EQ(back.ItemCount(), 2);
    EXPECT_EQ(back.FolderItem()->Name(), "1");
}

TEST(DragItem, AcceptedTypesLookAtEveryItem)
{
    QTemporaryDir dir;
    const QString rtf = QDir(dir.path()).filePath("Report.RTF");
    // Opening for writing creates an empty file, which is closed at once as the QFile is a
    // temporary. It stays on disk until dir is destroyed.
    QFile(rtf).open(QIODevice::WriteOnly);
    const QString pdf = QDir(dir.path()).filePath("x.pdf");
    QFile(pdf).open(QIODevice::WriteOnly);

    DragItem section;
    section.setPrivateMacData("SCTN", "Intro");
    section.setText("<link Intro>");
    DragItem files;
    files.setFolderItem(FolderItem(pdf));
    files.AddItem();
    files.setFolderItem(FolderItem(rtf));

    // The members are, in order, the data types, the file types and whether plain text is welcome.
    DragItem::AcceptedTypes sections{{"SCTN"}, {}, false};
    DragItem::AcceptedTypes text{{}, {}, true};
    DragItem::AcceptedTypes rtfFiles{{}, {"rtf"}, false};
    struct Case
    {
        const char *name;
        const DragItem::AcceptedTypes &accepted;
        const DragItem &drag;
        bool withinProgram;
        bool expected;
    };
    // Section carries both private data and text, so from outside it still counts as text but no
    // longer as a section. In files the PDF comes first, so only a search past the first item
    // finds the RTF file. The type "rtf" matches the ending .RTF, as case is ignored.
    const Case cases[] = {
        {"private type from within", sections, section, true, true},
        {"private type from outside", sections, section, false, false},
        {"text from outside", text, section, false, true},
        {"second file of the drop", rtfFiles, files, true, true},
        {"files from outside", rtfFiles, files, false, true},
        {"no file of the type", rtfFiles, section, true, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.accepted.accepts(c.drag.toMimeData(c.withinProgram).get()), c.expected) << c.name;

    // The program's own table decides file types when it has one.
    DragItem::setFileTypeMatcher([](const FolderItem &file, const QString &type) {
        return type == "exportRTF" && file.Name().endsWith(".RTF");
    });
    EXPECT_TRUE((DragItem::AcceptedTypes{{}, {"exportRTF"}, false}).accepts(files));
    EXPECT_FALSE(rtfFiles.accepts(files));
    // The matcher is static and would outlast this test, so it has to be cleared for the tests
    // that follow.
    DragItem::setFileTypeMatcher({});
    EXPECT_TRUE(rtfFiles.accepts(files));
}

} // namespace
