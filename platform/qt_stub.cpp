// The window layer on Qt 6 is written here.
