#include "resources/resources.h"

void RegisterResources() {
  RegisterElementDialogs();
  RegisterSignalDialogs();
  RegisterSimulationDialog();
  RegisterFormDialogs();
  RegisterOutputAndAbout();
  RegisterStudyDialogs();
  RegisterNonlinearDialog();
  RegisterPictures();
  RegisterMenusAndKeys();
  RegisterIcons();
}
