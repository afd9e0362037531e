#include "resources/resources.h"

void RegisterResources() {
  RegisterElementDialogs();
  RegisterSignalDialogs();
  RegisterSimulationDialog();
  RegisterFormDialogs();
  RegisterOutputAndAbout();
  RegisterPictures();
  RegisterMenusAndKeys();
  RegisterIcons();
}
