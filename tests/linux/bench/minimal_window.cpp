// The baselines of the program benchmark: a Qt window of the main window's
// size and nothing else; with --caption, one push button with a caption in
// it, so that Qt's text machinery (fontconfig, the font database, the
// style's text drawing) is set up as in any window that shows text.
#include <QApplication>
#include <QPushButton>
#include <QWidget>

#include <cstring>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Minimal"));
    window.setFixedSize(700, 261);
    if (argc > 1 && std::strcmp(argv[1], "--caption") == 0) {
        auto* button = new QPushButton(QStringLiteral("Документы"), &window);
        button->move(8, 8);
    }
    window.show();
    return QApplication::exec();
}
