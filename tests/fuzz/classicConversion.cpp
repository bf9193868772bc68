// Any resources may sit in the fork of a classic document. The first byte
// says how the rest is taken: even, as the bytes of a fork; odd, as
// resources cut at each byte 0xFF, each a code byte choosing its type (its
// high bit: the name follows up to a byte 0, else the type's usual name)
// and then its data, written as a fork and parsed again. Converting a fork
// that parses ends in a window whose rows are its sections, each named,
// the names unique, every selection inside its text; with print settings
// of a usable line spacing, a header, a footer, HTML settings and a style;
// and never in a fault.
#include "documentWindowSetup.h"

#include "core/docPrintingClass.h"
#include "platform/Listbox.h"
#include "storage/classicDocument.h"
#include "storage/loadedSections.h"
#include "storage/ResourceFork.h"

#include <QSet>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

struct Kind
{
    const char *type;
    const char *name;
};

// The resources the conversion reads, under the names it looks for.
const std::array<Kind, 15> kKinds = {{{"TEXT", "Chapter"},
                                      {"styl", "Chapter"},
                                      {"CPOS", "Chapter"},
                                      {"SLEN", "Chapter"},
                                      {"WPOS", "Window Position"},
                                      {"BBAR", "Buttonbar State"},
                                      {"HEAD", "Header Info"},
                                      {"FOOT", "Footer Info"},
                                      {"RANG", "Section Range Info"},
                                      {"PRIN", "Document Printing Prefs"},
                                      {"HTML", "HTML Export Prefs"},
                                      {"STLS", "Normal"},
                                      {"PGPT", "Page Setup Settings"},
                                      {"BgCl", "Text Background Color"},
                                      {"Dfst", "Default style"}}};

QByteArray forkOf(const QByteArray &input)
{
    QList<ResourceFork::Resource> resources;
    qint16 id = 128;
    for (const QByteArray &piece : input.split('\xff')) {
        if (piece.isEmpty())
            continue;
        const uchar code = uchar(piece.at(0));
        const Kind &kind = kKinds[size_t(code & 0x7f) % kKinds.size()];
        QByteArray name = kind.name;
        QByteArray data = piece.mid(1);
        if (code & 0x80) {
            const qsizetype end = data.indexOf('\0');
            name = end < 0 ? data : data.left(end);
            data = end < 0 ? QByteArray() : data.mid(end + 1);
        }
        resources.append({kind.type, id++, name.left(255), data});
    }
    return ResourceFork::write(resources);
}

[[noreturn]] void fail(const char *what, const QString &detail = {})
{
    std::fprintf(stderr, "classicConversion: %s %s\n", what, qPrintable(detail));
    std::abort();
}

void check(const docWindow &w)
{
    const qsizetype sections = w.theText.size() - 1;
    if (sections < 1 || w.topicsList->ListCount() != sections)
        fail("rows and sections differ");
    QSet<QString> names;
    for (qsizetype i = 1; i <= sections; ++i) {
        const auto &section = w.theText.at(i);
        if (!section || !section->sText)
            fail("a section without styled text");
        if (section->name.trimmed().isEmpty() || names.contains(section->name.toCaseFolded()))
            fail("a section without a name of its own:", section->name);
        names.insert(section->name.toCaseFolded());
        if (section->selStart < 0 || section->selLength < 0 ||
            section->selStart + section->selLength > section->text.size())
            fail("a selection outside its text");
    }
    if (!w.docPrint || !std::isfinite(w.docPrint->lineSpacing) || !(w.docPrint->lineSpacing > 0))
        fail("no usable line spacing:", w.docPrint ? QString::number(w.docPrint->lineSpacing) : QString());
    if (!w.docHeadFoot[0] || !w.docHeadFoot[1] || !w.HTMLPrefs || w.theStylesheet.size() < 2)
        fail("a setting is missing after the conversion");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    prepareDocumentReaders();
    const QByteArray rest(reinterpret_cast<const char *>(data) + 1, qsizetype(size) - 1);
    QString why;
    const std::optional<ResourceFork> fork = ResourceFork::parse((data[0] & 1) ? forkOf(rest) : rest, &why);
    if (!fork) {
        if (data[0] & 1) {
            fail("a fork we wrote does not parse:", why);
        }
        return 0;
    }
    QPointer<docWindow> w = Window::create<docWindow>();
    // The order of the conversion: sections first, then what refers to them.
    const ClassicNames names = readClassicSections(*w, w->storageHost(), *fork);
    addSectionWhenNone(*w, w->storageHost());
    readClassicWindowPosition(w->storageHost(), *fork);
    readClassicToolbar(w->storageHost(), *fork);
    readClassicHeaderFooter(*w, *fork);
    readClassicSectionRange(*w, *fork, names);
    readClassicPrintSettings(*w, *fork);
    readClassicHTMLPrefs(*w, *fork);
    readClassicStylesheet(*w, w->storageHost(), *fork);
    readClassicPageSetup(*fork);
    readClassicBackgroundColor(w->storageHost(), *fork);
    readClassicDefaultStyle(*w, *fork);
    check(*w);
    dropWindow(w);
    return 0;
}
