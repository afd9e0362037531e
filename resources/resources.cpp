/*
 * One call runs the nine part registrations in turn, passing nothing between them.
 */
#include "resources/resources.h"

void RegisterResources() {
  RegisterElementDialogs();
  RegisterSignalDialogs();
  RegisterSimulationDialog();
  RegisterFormDialogs();
  RegisterOutputAndAbout();
  RegisterStudyDialogs();
  RegisterPictures();
  RegisterMenusAndKeys();
  RegisterIcons();
}
