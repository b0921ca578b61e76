// vocarix-ui-gallery: every screen control of src/ui on one screen, for trying them by hand and
// for screenshots. Not shipped with the app.
//
//   vocarix-ui-gallery [--size WIDTHxHEIGHT] [--show message|textInput|pathInput|contextMenu|tooltip]
//                      [--screenshot FILE.png]
#include <QApplication>
#include <QWidget>
#include <cstdio>
#include <string>

#include "GalleryScreen.h"
#include "engine/core/EngineRuntime.h"
#include "ui/UiToolkit.h"

// Turns the command line into gallery options and a window size, then hands the window and a scene
// factory to the engine runtime, whose result becomes the exit code. A bad argument ends the
// program with code 2 before any window exists.
int main(int argc, char** argv) {
    // Must come before the loop: Qt takes its own options, such as -style, out of argc and argv,
    // so they don't reach the usage error.
    QApplication application(argc, argv);
    vocarix::GalleryScreen::Options options;
    int width = 360;
    int height = 640;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        // An option given last, without its value, matches no branch and ends in the usage
        // message.
        const bool hasValue = i + 1 < argc;
        if (argument == "--size" && hasValue) {
            if (std::sscanf(argv[++i], "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0) {
                std::fprintf(stderr, "--size needs WIDTHxHEIGHT, e.g. 360x640\n");
                return 2;
            }
        } else if (argument == "--show" && hasValue) {
            options.show = argv[++i];
        } else if (argument == "--screenshot" && hasValue) {
            options.screenshotPath = argv[++i];
        } else {
            std::fprintf(stderr,
                         "usage: vocarix-ui-gallery [--size WIDTHxHEIGHT] [--show "
                         "message|textInput|pathInput|contextMenu|tooltip] [--screenshot FILE.png]\n");
            return 2;
        }
    }
    vocarix::UiToolkit::Initialize();
    QWidget window;
    window.setWindowTitle("Vocarix controls");
    window.resize(width, height);
    // Declared last so that it is destroyed first, while the window and application it was given
    // still exist.
    vocarix::EngineRuntime runtime(application, &window);
    return runtime.Run([&options] { return vocarix::GalleryScreen::Create(options); });
}
