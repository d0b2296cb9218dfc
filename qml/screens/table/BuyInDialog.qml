import QtQuick
import "../../components"

// The buy-in dialog of the table, bound to a BuyinPanel (`buyin`): the player's chip total,
// the amount chosen on the slider between the table's minimum and maximum (with minus and plus
// steps), the auto buy-in toggle, and confirm or close. The same dialog tops up a seated
// player's stack (`isRebuyIn`). The presenter snaps every dragged value; the handle follows it.
Item {
    id: root
    property var buyin: null

    anchors.fill: parent
    visible: buyin !== null && buyin.shown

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
                text: root.buyin && root.buyin.isRebuyIn ? qsTr("Add chips") : qsTr("Buy-in")
                color: Theme.textPrimary
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontTitle
                font.bold: true
            }

            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: root.buyin ? root.buyin.txtTotalChips : ""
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
                    text: root.buyin ? root.buyin.txtSliderSelectedChips : ""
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
                    onTapped: root.buyin.OnMinusBuyinButtonTap()
                }
                RoundStep {
                    id: plus
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    label: "+"
                    onTapped: root.buyin.OnPlusBuyinButtonTap()
                }

                Item {
                    id: slider
                    objectName: "buyInSlider"
                    anchors.left: minus.right
                    anchors.right: plus.left
                    anchors.leftMargin: Theme.spacingL
                    anchors.rightMargin: Theme.spacingL
                    anchors.verticalCenter: parent.verticalCenter
                    height: 44

                    readonly property real min: root.buyin ? root.buyin.sliderMin : 0
                    readonly property real max: root.buyin ? root.buyin.sliderMax : 1
                    readonly property real value: root.buyin ? root.buyin.sliderValue : 0
                    readonly property real position: max > min ? Math.max(0, Math.min(1, (value - min) / (max - min))) : 0
                    readonly property real travel: width - handle.width

                    Rectangle {
                        id: track
                        anchors.verticalCenter: parent.verticalCenter
                        x: handle.width / 2
                        width: slider.travel
                        height: 8
                        radius: 4
                        color: Theme.fieldBackground
                        border.width: 1
                        border.color: Theme.fieldBorder
                        Rectangle {
                            width: slider.position * parent.width
                            height: parent.height
                            radius: 4
                            color: Theme.accent
                        }
                    }
                    Rectangle {
                        id: handle
                        objectName: "buyInHandle"
                        width: 30
                        height: 30
                        radius: 15
                        anchors.verticalCenter: parent.verticalCenter
                        x: slider.position * slider.travel
                        color: drag.pressed ? Theme.accentPressed : Theme.textPrimary
                        border.width: 3
                        border.color: Theme.accent
                    }
                    MouseArea {
                        id: drag
                        anchors.fill: parent
                        preventStealing: true
                        function setFrom(mx) {
                            if (!root.buyin || slider.travel <= 0)
                                return
                            const t = Math.max(0, Math.min(1, (mx - handle.width / 2) / slider.travel))
                            root.buyin.sliderValue = slider.min + t * (slider.max - slider.min)
                        }
                        onPressed: (mouse) => setFrom(mouse.x)
                        onPositionChanged: (mouse) => setFrom(mouse.x)
                    }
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
                    text: root.buyin ? root.buyin.txtMinBuyin : ""
                    horizontalAlignment: Text.AlignLeft
                    color: Theme.textSecondary
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontCaption + 1
                }
                Text {
                    id: maxText
                    anchors.right: parent.right
                    anchors.rightMargin: 56 + Theme.spacingL
                    text: root.buyin ? root.buyin.txtMaxBuyin : ""
                    horizontalAlignment: Text.AlignRight
                    color: Theme.textSecondary
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontCaption + 1
                }
            }

            Toggle {
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTr("Auto buy-in")
                checked: root.buyin ? root.buyin.toggleBuyin : false
                onToggled: (on) => { if (root.buyin) root.buyin.toggleBuyin = on }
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
                    text: root.buyin && root.buyin.isRebuyIn ? qsTr("Add chips") : qsTr("Buy in")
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
        signal tapped()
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
