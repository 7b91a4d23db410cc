// What a test cannot see of a Qt window from outside, asked of the same
// desktop by a second Qt program:
//   desktop_probe text-height     the height of "0" in the desktop's font
//   desktop_probe text-width TEXT the width of TEXT in the desktop's font
//   desktop_probe page-offset     where a page with a bold tab label starts
//                                 inside its tab widget
//   desktop_probe clipboard       the clipboard's text (a message box copies
//                                 its text there on Ctrl+C)
//   desktop_probe hold-clipboard TEXT
//                                 puts TEXT on the clipboard and keeps it there
//                                 until another program takes the clipboard
#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QTabWidget>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc == 2 && std::strcmp(argv[1], "text-height") == 0) {
        std::printf("%d\n", QFontMetrics(QApplication::font()).size(0, QStringLiteral("0")).height());
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "text-width") == 0) {
        std::printf("%d\n", QFontMetrics(QApplication::font()).horizontalAdvance(QString::fromUtf8(argv[2])));
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "page-offset") == 0) {
        QTabWidget tabs;
        QFont bold = QApplication::font();
        bold.setBold(true);
        tabs.setFont(bold);
        auto* page = new QWidget;
        tabs.addTab(page, QStringLiteral("Документы"));
        tabs.resize(700, 260);
        tabs.show();
        QApplication::processEvents();
        const QPoint offset = page->mapTo(&tabs, QPoint(0, 0));
        std::printf("%d %d\n", offset.x(), offset.y());
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "clipboard") == 0) {
        std::printf("%s", QGuiApplication::clipboard()->text().toUtf8().constData());
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "hold-clipboard") == 0) {
        // On X the clipboard's text lives in the program that put it there.
        QClipboard* clipboard = QGuiApplication::clipboard();
        clipboard->setText(QString::fromUtf8(argv[2]));
        QObject::connect(clipboard, &QClipboard::dataChanged, &application, &QCoreApplication::quit);
        return QApplication::exec();
    }
    std::fprintf(stderr, "usage: desktop_probe text-height | text-width TEXT | page-offset | clipboard | "
                         "hold-clipboard TEXT\n");
    return 2;
}
