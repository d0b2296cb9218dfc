import QtQuick
import QtQuick.Dialogs
import Quillmark.Account as Account

// The desktop's file dialog for the player's own picture, drawn in the app's window. It opens
// when the presenter asks for a picture and hands the chosen file (or the cancel) back to it.
Item {
    id: root
    required property Account.PictureFileDialog picker

    FileDialog {
        id: dialog
        title: qsTr("Choose a picture")
        // Drawn in the window the chooser is in, whenever it got there.
        parentWindow: root.Window.window
        fileMode: FileDialog.OpenFile
        nameFilters: root.picker.nameFilters
        currentFolder: root.picker.startFolder
        onAccepted: root.picker.FileChosen(selectedFile)
        onRejected: root.picker.Cancelled()
    }

    Connections {
        target: root.picker
        function onOpenChanged() {
            if (root.picker.open)
                dialog.open()
            else
                dialog.close()
        }
    }
}
