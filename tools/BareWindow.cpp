// bare-window: the least a Qt Widgets program does to show a window, one
// with a line edit at the main window's size, as the yardstick of our own
// start-up (scripts/race-startup.sh).

#include <QApplication>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QWidget window;
  window.setWindowTitle("Bare window");
  auto* layout = new QVBoxLayout(&window);
  layout->addStretch();
  layout->addWidget(new QLineEdit(&window));
  window.resize(631, 381);
  window.show();
  return application.exec();
}
