// placeholder: the window host on Qt.
