#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    // As the program names itself: its windows and boxes take their titles from the name.
    QCoreApplication::setApplicationName(QStringLiteral("Brindle"));
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
