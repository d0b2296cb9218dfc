import QtQuick
import Quillmark.Account as Account

// The news panel in the lobby's content area: one row per item (the day, the title and the
// short text); a tap opens the item's detail view over the list.
Item {
    id: root
    required property Account.NewsPanel panel
    visible: panel.shown

    ListView {
        id: list
        anchors.fill: parent
        visible: !details.visible // the detail view takes the list's place
        spacing: Theme.spacingS
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        Accessible.role: Accessible.List
        Accessible.name: qsTr("News")
        model: root.panel.news
        delegate: Rectangle {
            id: item
            required property string txtDate
            required property string txtTitle
            required property string txtShortDesc
            required property Account.NewsRow row
            objectName: "newsRow"
            width: ListView.view.width
            height: 96
            radius: Theme.radiusM
            color: itemArea.pressed ? Theme.panelBorder : Theme.panelRaised
            border.width: 1
            border.color: itemArea.pressed ? Theme.accent : Theme.panelBorder
            Accessible.role: Accessible.ListItem
            Accessible.name: txtTitle
            Accessible.description: txtShortDesc
            Accessible.onPressAction: item.row.NewsListDetailPanelOpen()

            Column {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.margins: Theme.spacingL
                anchors.verticalCenter: parent.verticalCenter
                spacing: Theme.spacingXs
                Row {
                    width: parent.width
                    spacing: Theme.spacingM
                    Text {
                        textFormat: Text.PlainText
                        text: item.txtDate
                        color: Theme.textSecondary
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.fontCaption
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Text {
                        width: parent.width - x
                        textFormat: Text.PlainText
                        text: item.txtTitle
                        elide: Text.ElideRight
                        color: Theme.accent
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.fontLabel
                        font.bold: true
                    }
                }
                Text {
                    width: parent.width
                    textFormat: Text.PlainText
                    text: item.txtShortDesc
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: Theme.textPrimary
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontBody
                }
            }
            MouseArea {
                id: itemArea
                anchors.fill: parent
                onClicked: item.row.NewsListDetailPanelOpen()
            }
        }
    }
    Text {
        anchors.centerIn: parent
        visible: list.count === 0 && !details.visible
        text: qsTr("No news today")
        color: Theme.textSecondary
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontLabel
    }

    // The detail view: the whole text of one item, in the list's place.
    Rectangle {
        id: details
        objectName: "newsDetails"
        anchors.fill: parent
        visible: root.panel.details.shown
        radius: Theme.radiusM
        color: Theme.panel
        border.width: 1
        border.color: Theme.panelBorder
        Accessible.role: Accessible.Dialog
        Accessible.name: root.panel.details.txtTitle

        Text {
            id: detailTitle
            anchors.left: parent.left
            anchors.right: closeDetails.left
            anchors.top: parent.top
            anchors.margins: Theme.spacingL
            Accessible.role: Accessible.Heading
            Accessible.name: text
            textFormat: Text.PlainText
            text: root.panel.details.txtTitle
            wrapMode: Text.Wrap
            color: Theme.accent
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontTitle
            font.bold: true
        }
        SecondaryButton {
            id: closeDetails
            objectName: "closeNewsDetails"
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: Theme.spacingM
            text: qsTr("Back to news")
            onClicked: root.panel.details.NewsListDetailPanelClose()
        }
        Flickable {
            anchors.top: detailTitle.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: Theme.spacingL
            clip: true
            contentHeight: description.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            Text {
                id: description
                width: parent.width
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                textFormat: Text.PlainText
                text: root.panel.details.txtDescription
                wrapMode: Text.Wrap
                color: Theme.textPrimary
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontBody
                lineHeight: 1.3
            }
        }
    }
}
