// kestro-print: the printouts of `kestro print`, made without a display.
#include "cli/PrintUsage.h"
#include "print/PrintCommand.h"

#include <QApplication>
#include <clocale>
#include <exception>
#include <iostream>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen"); // nothing is shown; printing needs no display
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    kestro::cli::Args args(argv + 1, argv + argc);
    try {
        return kestro::cli::RunPrint(args, std::cout);
    } catch (const kestro::cli::UsageError& e) {
        std::cerr << "kestro print: " << e.what() << "\nusage:\n" << kestro::cli::kPrintUsage << "\n";
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "kestro print: " << e.what() << "\n";
        return 1;
    }
}
