import QtQuick
import Quillmark.Table as Table

// The buy-in dialog of the table, bound to a BuyinPanel (`buyin`): the player's chip total,
// the amount chosen on the slider between the table's minimum and maximum (with minus and plus
// steps), the auto buy-in toggle, and confirm or close. The same dialog tops up a seated
// player's stack (`isRebuyIn`). The presenter snaps every dragged value; the handle follows it.
Item {
    id: root
    required property Table.BuyinPanel buyin

    anchors.fill: parent
    visible: buyin.shown

    // Blocks every tap behind the dialog.
    Rectangle {
        anchors.fill: parent
        color: Theme.scrim
        MouseArea {
            anchors.fill: parent
            hoverEnabled: true
            onWheel: (wheel) => wheel.accepted = true
        }
    }

    Panel {
        id: card
        objectName: "buyInCard"
        accessibleRole: Accessible.Dialog
        accessibleName: root.buyin.isRebuyIn ? qsTr("Add chips") : qsTr("Buy-in")
        anchors.centerIn: parent
        width: 600
        height: content.implicitHeight + 2 * padding
        padding: Theme.spacingL + Theme.spacingS

        Column {
            id: content
            width: parent.width
            spacing: Theme.spacingM

            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 48
                height: 4
                radius: 2
                color: Theme.accent
            }

            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: root.buyin.isRebuyIn ? qsTr("Add chips") : qsTr("Buy-in")
                color: Theme.textPrimary
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontTitle
                font.bold: true
            }

            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: root.buyin.txtTotalChips
                color: Theme.textSecondary
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontBody
            }

            // The chosen amount.
            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.max(220, selected.implicitWidth + 48)
                height: 64
                radius: Theme.radiusM
                color: Theme.fieldBackground
                border.width: 1
                border.color: Theme.fieldBorder
                Text {
                    id: selected
                    objectName: "selectedChips"
                    anchors.centerIn: parent
                    text: root.buyin.txtSliderSelectedChips
                    color: Theme.accent
                    font.family: Theme.fontFamily
                    font.pixelSize: 34
                    font.bold: true
                }
            }

            // Minus, the slider, plus.
            Item {
                width: parent.width
                height: 56

                RoundStep {
                    id: minus
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    label: "\u2212"
                    spoken: qsTr("Less")
                    onTapped: root.buyin.OnMinusBuyinButtonTap()
                }
                RoundStep {
                    id: plus
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    label: "+"
                    spoken: qsTr("More")
                    onTapped: root.buyin.OnPlusBuyinButtonTap()
                }

                ChipSlider {
                    id: slider
                    objectName: "buyInSlider"
                    anchors.left: minus.right
                    anchors.right: plus.left
                    anchors.leftMargin: Theme.spacingL
                    anchors.rightMargin: Theme.spacingL
                    anchors.verticalCenter: parent.verticalCenter
                    height: 44
                    handleSize: 30
                    handleName: "buyInHandle"
                    from: root.buyin.sliderMin
                    to: root.buyin.sliderMax
                    value: root.buyin.sliderValue
                    onMoved: (v) => { root.buyin.sliderValue = v }
                }
            }

            // The limits under the ends of the slider.
            Item {
                width: parent.width
                height: Math.max(minText.implicitHeight, maxText.implicitHeight)
                Text {
                    id: minText
                    anchors.left: parent.left
                    anchors.leftMargin: 56 + Theme.spacingL
                    text: root.buyin.txtMinBuyin
                    horizontalAlignment: Text.AlignLeft
                    color: Theme.textSecondary
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontCaption + 1
                }
                Text {
                    id: maxText
                    anchors.right: parent.right
                    anchors.rightMargin: 56 + Theme.spacingL
                    text: root.buyin.txtMaxBuyin
                    horizontalAlignment: Text.AlignRight
                    color: Theme.textSecondary
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontCaption + 1
                }
            }

            Toggle {
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTr("Auto buy-in")
                checked: root.buyin.toggleBuyin
                onToggled: (on) => { root.buyin.toggleBuyin = on }
            }

            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: Theme.spacingM
                SecondaryButton {
                    width: 200
                    text: qsTr("Cancel")
                    onClicked: root.buyin.OnCloseButtonTap()
                }
                PrimaryButton {
                    objectName: "buyInConfirm"
                    width: 200
                    text: root.buyin.isRebuyIn ? qsTr("Add chips") : qsTr("Buy in")
                    onClicked: root.buyin.OnSelectBuyinButtonTap()
                }
            }
        }

        // Close in the corner.
        Item {
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: -Theme.spacingS
            width: Theme.touchTarget
            height: Theme.touchTarget
            Accessible.role: Accessible.Button
            Accessible.name: qsTr("Close")
            Accessible.onPressAction: root.buyin.OnCloseButtonTap()
            Text {
                anchors.centerIn: parent
                text: "\u2715"
                color: Theme.textSecondary
                font.pixelSize: 22
            }
            MouseArea {
                anchors.fill: parent
                onClicked: root.buyin.OnCloseButtonTap()
            }
        }
    }

    component RoundStep: Rectangle {
        id: step
        property string label
        property string spoken
        signal tapped()
        Accessible.role: Accessible.Button
        Accessible.name: spoken
        Accessible.onPressAction: step.tapped()
        width: 56
        height: 56
        radius: 28
        color: stepArea.pressed ? Theme.panelRaised : "transparent"
        border.width: 2
        border.color: Theme.panelBorder
        Text {
            anchors.centerIn: parent
            text: step.label
            color: Theme.textPrimary
            font.family: Theme.fontFamily
            font.pixelSize: 28
            font.bold: true
        }
        MouseArea {
            id: stepArea
            anchors.fill: parent
            onClicked: step.tapped()
        }
    }
}
