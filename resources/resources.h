// The program's resources as data: dialog templates 1..16, 18..26 and 30, menu 1,
// accelerator tables 1 and 2, bitmaps 1..5 and icon 1001. RegisterResources
// hands them all to the window layer (platform/resource.h).
#pragma once

void RegisterResources();

// The parts, one file each.
void RegisterElementDialogs();    // templates 1..14
void RegisterSignalDialogs();     // templates 15, 16
void RegisterSimulationDialog();  // template 18
void RegisterFormDialogs();       // templates 19..22
void RegisterOutputAndAbout();    // templates 23, 24
void RegisterStudyDialogs();      // templates 25, 26
void RegisterSynthesisDialog();   // template 27
void RegisterNonlinearDialog();   // template 30
void RegisterPictures();          // bitmaps 1..5
void RegisterMenusAndKeys();      // menu 1, accelerator tables 1 and 2
void RegisterIcons();             // icon 1001
