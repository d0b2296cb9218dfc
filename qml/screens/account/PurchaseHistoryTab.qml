import QtQuick
import Quillmark.Account as Account

// The purchase-history tab: every chip credit (green) and debit (red), newest as the server
// orders them; the other party's column only for a cash player.
Item {
    id: root
    required property Account.PurchaseHistoryPanel history
    visible: history.shown

    AccountListHeadings {
        id: headings
        columns: root.history.fromToHeadingVisible
                 ? [[qsTr("Date"), 340], [qsTr("Chips"), 300], [qsTr("From / to"), 400]]
                 : [[qsTr("Date"), 340], [qsTr("Chips"), 300]]
    }
    ListView {
        id: list
        anchors.top: headings.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        Accessible.role: Accessible.List
        Accessible.name: qsTr("Purchase history")
        model: root.history.history
        delegate: Rectangle {
            id: movement
            required property int index
            required property string txtDate
            required property string txtAmount
            required property color amountColor
            required property string txtFromTo
            required property bool fromToVisible
            objectName: "purchaseRow"
            width: ListView.view.width
            height: 48
            color: index % 2 ? "#1a2a23" : "#14221c"
            radius: Theme.radiusS
            Accessible.role: Accessible.ListItem
            Accessible.name: fromToVisible ? qsTr("%1, %2, %3").arg(txtDate).arg(txtAmount).arg(txtFromTo)
                                           : qsTr("%1, %2").arg(txtDate).arg(txtAmount)
            Row {
                x: Theme.spacingL
                anchors.verticalCenter: parent.verticalCenter
                AccountCell { width: 340; text: movement.txtDate }
                AccountCell { width: 300; text: movement.txtAmount; color: movement.amountColor; bold: true }
                AccountCell { width: 400; visible: movement.fromToVisible; text: movement.txtFromTo }
            }
        }
    }
    Text {
        anchors.centerIn: list
        visible: list.count === 0
        text: qsTr("No chip movements yet")
        color: Theme.textSecondary
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontLabel
    }
}
