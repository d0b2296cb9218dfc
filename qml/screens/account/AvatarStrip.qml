import QtQuick
import Quillmark.Account as Account

// The built-in pictures in a row; the highlighted one has the accent ring. A tap highlights a
// picture (the chooser's Select sends it).
ListView {
    id: strip
    required property Account.SelectedAvatarPnel chooser

    orientation: ListView.Horizontal
    spacing: Theme.spacingM
    interactive: false
    width: count * 104 + Math.max(0, count - 1) * spacing
    height: 104
    Accessible.role: Accessible.List
    Accessible.name: qsTr("Pictures")
    model: chooser.avatarSources
    delegate: Item {
        id: avatar
        required property int index
        required property string modelData
        readonly property Account.SelectedAvatarPnel chooser: (ListView.view as AvatarStrip).chooser
        readonly property bool highlighted: chooser.highlightedAvatar === index
        objectName: "avatar" + index
        width: 104
        height: 104
        Accessible.role: Accessible.RadioButton
        Accessible.name: qsTr("Picture %1").arg(index + 1)
        Accessible.checkable: true
        Accessible.checked: highlighted
        Accessible.onPressAction: avatar.chooser.ProfileImageSet(avatar.index)

        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: Theme.panelRaised
            border.width: avatar.highlighted ? 5 : 1
            border.color: avatar.highlighted ? Theme.accent : Theme.panelBorder
        }
        Image {
            anchors.fill: parent
            anchors.margins: 8
            source: avatar.modelData
            sourceSize.width: 192
            sourceSize.height: 192
            fillMode: Image.PreserveAspectFit
            smooth: true
        }
        MouseArea {
            anchors.fill: parent
            onClicked: avatar.chooser.ProfileImageSet(avatar.index)
        }
    }
}
