#pragma once

#include "platform/Window.h"
#include "printing/printJob.h"
#include "printing/printMeasure.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <QPoint>
#include <QRect>
#include <QSize>

class Canvas;
class CheckBox;
class Graphics;
class Picture;
class PrinterSetup;
class PushButton;
class QFrame;
class ScrollBar;
class StaticText;
struct MarginClass;

// The print window: every print job passes through it, as a preview it shows
// or as a direct print it never shows. Making it runs its opening, which does
// the whole layout of a preview or the whole direct print before instance()
// returns.
class PrintDialog : public Window
{
    Q_OBJECT
public:
    PrintDialog();
    ~PrintDialog() override;

    // The one instance, made (and opened) when none is open. Null when the
    // opening refused the job and closed the window.
    static PrintDialog *instance();
    static bool exists();
    // A job is being laid out, printed or printed from the preview. While it
    // runs nothing may start another job, close or edit the document, or
    // draw into the page picture.
    static bool jobRunning();

    // Why a page setup of this paper with these margins cannot be printed,
    // as the user reads it; empty when it can. A side above kMaxPaperSide is
    // refused before any picture is made, and so is a text area that leaves
    // the paper, is narrower or lower than kMinTextSide, or is too low for
    // one line of largestSize points (0: no text to ask for).
    static QString geometryProblem(int paperWidth, int paperHeight, const MarginClass &margins,
                                   int largestSize = 0);
    static constexpr int kMaxPaperSide = 14400;
    static constexpr int kMinTextSide = 72;

    static constexpr int kDesignWidth = 636;
    static constexpr int kDesignHeight = 700;
    static constexpr int kNavButtons = 4;

    void displayPage(PrintSurface &g, int n);
    // The surface of the page picture; null until the picture is made.
    PrintSurface *pictureSurface();
    void nextPage();
    void previousPage();

    // Where Preview_Paint puts the top left of the page picture inside
    // Preview: centred where the canvas is larger by 2 points or more,
    // otherwise at minus the scroll value.
    QPoint pageOrigin() const;
    // The page picture's size in points (its pixels are the screen's).
    QSize pictureSize() const;

    FontMeasurer measurer;
    PrintJob job{measurer};
    std::shared_ptr<Picture> p;
    // Whether a navigation button is held down; one flag for all four.
    bool pressed = false;

    // ---- Controls
    std::unique_ptr<Canvas> Preview;
    std::unique_ptr<ScrollBar> vertScrollBar;
    std::unique_ptr<PushButton> printButton;
    std::unique_ptr<PushButton> closeButtonK;
    std::unique_ptr<ScrollBar> horzScrollBar;
    std::unique_ptr<StaticText> LabelPage;
    std::unique_ptr<CheckBox> CheckHeader;
    std::unique_ptr<CheckBox> CheckFooter;
    std::array<std::unique_ptr<Canvas>, kNavButtons> navCanvas;
    std::unique_ptr<QFrame> Separator1;
    std::unique_ptr<QFrame> Separator2;

    // ---- Events
    void Preview_Paint(Graphics &g);
    // The wheel scrolls the page by its lines; true: the turn was used.
    bool Preview_MouseWheel(int deltaX, int deltaY);
    void vertScrollBar_ValueChanged();
    void horzScrollBar_ValueChanged();
    void printButton_Action();
    void closeButtonK_Action();
    void CheckHeader_Action();
    void CheckFooter_Action();
    bool navCanvas_MouseDown(int index);
    void navCanvas_MouseUp(int index);
    void navCanvas_Paint(int index, Graphics &g);

    void onOpen() override;
    void onResized() override;
    bool onKeyDown(const QString &key) override;
    void onClose() override;

    // Tests pin what the window would otherwise ask the desktop and the
    // printer for; an unset field asks as ever.
    struct Environment
    {
        // The main screen's working area.
        std::optional<QRect> screen;
        std::optional<double> pixelRatio;
        // The page picture cannot be made, as when memory runs out.
        bool noPictureMemory = false;
        // Stands for the printer dialog: the printer page surface, or null
        // for Cancel.
        std::function<std::unique_ptr<PrintSurface>(PrinterSetup &setup, int maxPage)> printerDialog;
    };
    static void setTestEnvironment(Environment environment);

private:
    void createControls();
    // False when the job was refused; the window is then closed.
    bool prepareJob();
    void placeOnScreen(int paperWidth, int paperHeight);
    void printDirectly();
    // Ends a printer job, saying so when what was printed could not be kept.
    void finishPrint(PrintSurface &g);
    void showCurrentPageLabel();
    void firstPage();
    void lastPage();
    // Shows page n when it is another page of the layout; false otherwise.
    bool turnTo(int n);
    // The page on show, drawn again into the picture with the boxes as set.
    void redrawCurrentPage();
    // The page picture in points, its pixels at the given ratio; null when
    // there is no memory for it.
    static std::shared_ptr<Picture> newPagePicture(int width, int height, double pixelRatio);

    std::unique_ptr<PrintSurface> m_pictureSurface;
};
