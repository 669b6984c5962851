#include "foundation/TFm_Qz_messagedlg.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[]) {
  QApplication app(argc, argv);
  TQzMessageDialogPresenter messageBox;
  SetMessageBoxPresenter(&messageBox);
  QMainWindow window;
  window.setWindowTitle("Sonvera");
  window.resize(800, 500);
  window.show();
  return app.exec();
}
