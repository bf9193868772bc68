#pragma once

class DocumentModel;
class EditField;

// What a print command does around the window that gathers its text: the
// header and footer pair chosen from the document, the text handed to the
// print window, the page setup settled and the print window opened. None of
// it needs the document window: the pair comes from the model, the text
// from the field it was gathered and cleaned in.
//
//     printCommand::Running running;
//     printCommand::choosePair(document);
//     ... gather and clean the text into field ...
//     printCommand::handOver(field);
//     if (printCommand::settlePageSetup())
//         printCommand::openPrintWindow();
namespace printCommand {

// The pair the document prints, into gPrintHeadFoot: the defaults (gHeadFoot)
// when neither its header nor its footer has text of its own, else its own
// pair, each definition's nine values into the working pair's own records,
// so that an empty header beside a footer text stays empty. A definition the
// document lacks prints as an empty one.
void choosePair(const DocumentModel &document);
// The working pair's values into the document's own pair, records made where
// it has none; further elements of either stay as they are.
void keepPair(DocumentModel &document);

// Marks a print command as running for as long as it lasts, preview
// included.
class Running
{
public:
    Running();
    ~Running();
    Running(const Running &) = delete;
    Running &operator=(const Running &) = delete;
};
// While a print command runs, or its print window's job, no other one
// starts, from any window.
bool running();

// gTheText and gTheStyledText become the field's text and styled text.
void handOver(const EditField &field);
// A new page setup for this job from the one in force (gPrinterSettings);
// the page setup dialog when none is in force or the one in force is not
// ours to read. False on Cancel.
bool settlePageSetup();
// The print window does the whole job while it is made: a preview then
// waits for the user, a direct print is over. Margins or a line spacing no
// page can be laid out with refuse the job with a message first.
void openPrintWindow();
// No print window stays after a direct print.
void closePrintWindows();

} // namespace printCommand
