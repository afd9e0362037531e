/*
 * Calls the eleven registration functions of the parts in turn, so a caller needs only this one
 * entry point.
 */
#include "resources/resources.h"

void RegisterResources() {
  RegisterElementDialogs();
  RegisterSignalDialogs();
  RegisterSimulationDialog();
  RegisterFormDialogs();
  RegisterOutputAndAbout();
  RegisterStudyDialogs();
  RegisterSynthesisDialog();
  RegisterNonlinearDialog();
  RegisterPictures();
  RegisterMenusAndKeys();
  RegisterIcons();
}
