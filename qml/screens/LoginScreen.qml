import QtQuick
import QtQuick.Shapes
import Quillmark.Account as Account

// The login/register screen: login, registration and password recovery, one page at a time.
// Laid out for a phone in landscape at 1280x720 logical pixels and scaled to fit other sizes.
// Binds to the LoginRegisterPanel presenter given as `panel`; every rule lives there.
Item {
    id: root
    required property Account.LoginRegisterPanel panel
    readonly property Account.LoginPanel login: panel.LoginScreen
    readonly property Account.RegisterPanel registration: panel.RegisterScreen
    readonly property Account.ForgetPasswordPanel recovery: panel.Forgotpassword

    anchors.fill: parent
    visible: panel.shown
    focus: visible
    // Pages fade into each other; the page the screen opens with is drawn at once, so the form is
    // complete in the window's first frame at start.
    property bool pagesFade: false
    onVisibleChanged: {
        pagesFade = false
        if (visible)
            fadesFromNow.restart()
    }
    // Once the page the screen opened with is set (the same pass of the event loop), later page
    // changes fade.
    Timer {
        id: fadesFromNow
        interval: 0
        onTriggered: root.pagesFade = root.visible
    }
    Keys.onBackPressed: (event) => { root.login.OnBackKeyPressed(); event.accepted = true }

    // --- Background: the felt, with a soft light over the table -----------------------------
    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0.0; color: Theme.felt }
            GradientStop { position: 1.0; color: Theme.feltDark }
        }
    }
    Shape {
        anchors.fill: parent
        ShapePath {
            strokeWidth: -1
            fillGradient: RadialGradient {
                centerX: root.width * 0.3
                centerY: root.height * 0.45
                centerRadius: Math.max(root.width, root.height) * 0.6
                focalX: centerX
                focalY: centerY
                GradientStop { position: 0.0; color: Qt.rgba(0.16, 0.5, 0.34, 0.85) }
                GradientStop { position: 0.55; color: Qt.rgba(0.12, 0.42, 0.28, 0.35) }
                GradientStop { position: 1.0; color: "transparent" }
            }
            startX: 0; startY: 0
            PathLine { x: root.width; y: 0 }
            PathLine { x: root.width; y: root.height }
            PathLine { x: 0; y: root.height }
            PathLine { x: 0; y: 0 }
        }
    }
    Image {
        anchors.fill: parent
        visible: source != ""
        source: root.panel.backgroundImage
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
    }

    // --- Content in the 1280x720 design space, scaled to the window --------------------------
    Item {
        id: stage
        width: 1280
        height: 720
        anchors.centerIn: parent
        scale: Math.min(root.width / width, root.height / height)

        // Brand: a fan of cards and the name.
        Item {
            id: brand
            x: 60
            width: formArea.x - 60 - Theme.spacingXl
            height: parent.height

            Item {
                id: fan
                width: 260
                height: 200
                Accessible.role: Accessible.Graphic
                Accessible.name: qsTr("A fan of cards: queen, king and ace")
                anchors.horizontalCenter: parent.horizontalCenter
                y: 130

                Repeater {
                    model: [
                        { rank: "Q", suit: "\u2666", red: true, angle: -18, dx: -70 },
                        { rank: "K", suit: "\u2663", red: false, angle: 0, dx: 0 },
                        { rank: "A", suit: "\u2660", red: false, angle: 18, dx: 70 }
                    ]
                    delegate: Item {
                        id: fanCard
                        required property var modelData
                        // The fan is the repeater's parent.
                        x: (parent.width - width) / 2 + modelData.dx
                        width: 118
                        height: 168
                        y: 20 + Math.abs(modelData.angle) * 0.9
                        rotation: modelData.angle
                        transformOrigin: Item.Bottom

                        Rectangle {
                            anchors.fill: parent
                            anchors.topMargin: 6
                            anchors.leftMargin: 4
                            radius: 12
                            color: "#60000000"
                        }
                        Rectangle {
                            anchors.fill: parent
                            radius: 12
                            color: "#fbf8f0"
                            border.width: 1
                            border.color: "#d9d2c0"

                            Column {
                                x: 10
                                y: 8
                                spacing: -6
                                Text {
                                    text: fanCard.modelData.rank
                                    color: fanCard.modelData.red ? "#c8343a" : "#1b1b1f"
                                    font.family: Theme.fontFamily
                                    font.pixelSize: 30
                                    font.bold: true
                                }
                                Text {
                                    text: fanCard.modelData.suit
                                    color: fanCard.modelData.red ? "#c8343a" : "#1b1b1f"
                                    font.pixelSize: 24
                                }
                            }
                            Text {
                                anchors.centerIn: parent
                                anchors.verticalCenterOffset: 12
                                text: fanCard.modelData.suit
                                color: fanCard.modelData.red ? "#c8343a" : "#1b1b1f"
                                font.pixelSize: 64
                            }
                        }
                    }
                }
            }

            Column {
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.top: fan.bottom
                anchors.topMargin: Theme.spacingXl
                spacing: Theme.spacingS

                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    Accessible.role: Accessible.Heading
                    Accessible.name: qsTr("Quillmark Poker")
                    text: "Quillmark"
                    color: Theme.textPrimary
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontDisplay
                    font.bold: true
                }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "POKER"
                    color: Theme.accent
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontTitle
                    font.bold: true
                    font.letterSpacing: 14
                }
                Item { width: 1; height: Theme.spacingS }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    text: "Hold'em and Omaha with real players, anywhere."
                    color: Theme.textSecondary
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontBody
                }
            }
        }

        // The form column on the right; each page is a card in it.
        Item {
            id: formArea
            width: 620
            x: parent.width - width - 60
            height: parent.height

            // --- Login page -----------------------------------------------------------------
            Panel {
                id: loginCard
                objectName: "loginPage"
                accessibleRole: Accessible.Form
                accessibleName: qsTr("Log in")
                width: 520
                height: loginColumn.implicitHeight + 2 * padding
                anchors.centerIn: parent
                padding: Theme.spacingXl - 8
                visible: opacity > 0
                opacity: root.login.shown ? 1 : 0
                // A page that is fading out takes no taps: they belong to the page fading in.
                enabled: root.login.shown
                Behavior on opacity { enabled: root.pagesFade; NumberAnimation { duration: Theme.durationNormal } }

                Column {
                    id: loginColumn
                    width: parent.width
                    spacing: Theme.spacingM

                    Column {
                        spacing: Theme.spacingXs
                        bottomPadding: Theme.spacingS
                        Text {
                            Accessible.role: Accessible.Heading
                            Accessible.name: text
                            text: "Welcome back"
                            color: Theme.textPrimary
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.fontTitle
                            font.bold: true
                        }
                        Text {
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                            text: "Log in to take your seat."
                            color: Theme.textSecondary
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.fontBody
                        }
                    }

                    FormField {
                        id: loginUser
                        objectName: "LoginUsername"
                        width: parent.width
                        label: "Username"
                        placeholder: "Your user name"
                        inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhPreferLowercase | Qt.ImhNoPredictiveText
                        onEdited: (text) => root.login.LoginUsername = text
                        onAccepted: loginPassword.forceActiveFocus()
                        Binding { target: loginUser.input; property: "text"; value: root.login.LoginUsername }
                    }

                    FormField {
                        id: loginPassword
                        objectName: "LoginPassword"
                        width: parent.width
                        label: "Password"
                        placeholder: "At least 6 characters"
                        password: true
                        onEdited: (text) => root.login.LoginPassword = text
                        onAccepted: root.login.OnLoginButtonTap()
                        Binding { target: loginPassword.input; property: "text"; value: root.login.LoginPassword }
                    }

                    Item {
                        width: parent.width
                        height: Theme.touchTarget
                        Toggle {
                            objectName: "RememberMe"
                            anchors.left: parent.left
                            anchors.verticalCenter: parent.verticalCenter
                            text: "Remember me"
                            checked: root.login.RememberMe
                            onToggled: (on) => root.login.RememberMe = on
                        }
                        SecondaryButton {
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            flat: true
                            fontSize: Theme.fontBody
                            text: "Forgot password?"
                            onClicked: root.login.OnForgotPasswordButtonTap()
                        }
                    }

                    ValidationLine {
                        objectName: "txtMessage"
                        width: parent.width
                        text: root.login.txtMessage
                    }

                    PrimaryButton {
                        width: parent.width
                        text: "Login"
                        onClicked: root.login.OnLoginButtonTap()
                    }

                    Row {
                        anchors.horizontalCenter: parent.horizontalCenter
                        spacing: Theme.spacingXs
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                            text: root.login.txtNewToPokerText
                            color: Theme.textSecondary
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.fontBody
                        }
                        SecondaryButton {
                            anchors.verticalCenter: parent.verticalCenter
                            flat: true
                            fontSize: Theme.fontBody
                            text: "Create an account"
                            onClicked: root.login.OnRegisterButtonTap()
                        }
                    }
                }
            }

            // --- Registration page ----------------------------------------------------------
            Panel {
                id: registerCard
                objectName: "registerPage"
                accessibleRole: Accessible.Form
                accessibleName: qsTr("Create your account")
                width: 620
                height: registerColumn.implicitHeight + 2 * padding
                anchors.centerIn: parent
                padding: Theme.spacingXl - 8
                visible: opacity > 0
                opacity: root.registration.shown ? 1 : 0
                // A page that is fading out takes no taps: they belong to the page fading in.
                enabled: root.registration.shown
                scale: root.registration.scale
                Behavior on opacity { enabled: root.pagesFade; NumberAnimation { duration: Theme.durationNormal } }

                Column {
                    id: registerColumn
                    width: parent.width
                    spacing: Theme.spacingM

                    Column {
                        spacing: Theme.spacingXs
                        bottomPadding: Theme.spacingS
                        Text {
                            Accessible.role: Accessible.Heading
                            Accessible.name: text
                            text: "Create your account"
                            color: Theme.textPrimary
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.fontTitle
                            font.bold: true
                        }
                        Text {
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                            text: "It takes a minute. Then log in and pick a table."
                            color: Theme.textSecondary
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.fontBody
                        }
                    }

                    Row {
                        width: parent.width
                        spacing: Theme.spacingM
                        FormField {
                            id: regName
                            objectName: "inputFieldName"
                            width: (parent.width - parent.spacing) / 2
                            label: "Name"
                            placeholder: "Your name"
                            onEdited: (text) => root.registration.inputFieldName = text
                            Binding { target: regName.input; property: "text"; value: root.registration.inputFieldName }
                        }
                        FormField {
                            id: regUser
                            objectName: "inputFieldUsername"
                            width: (parent.width - parent.spacing) / 2
                            label: "Username"
                            placeholder: "Shown at the tables"
                            inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhPreferLowercase | Qt.ImhNoPredictiveText
                            onEdited: (text) => root.registration.inputFieldUsername = text
                            Binding { target: regUser.input; property: "text"; value: root.registration.inputFieldUsername }
                        }
                    }

                    FormField {
                        id: regEmail
                        objectName: "inputFieldEmail"
                        width: parent.width
                        label: "E-mail"
                        placeholder: "name@example.com"
                        inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
                        onEdited: (text) => root.registration.inputFieldEmail = text
                        Binding { target: regEmail.input; property: "text"; value: root.registration.inputFieldEmail }
                    }

                    Row {
                        width: parent.width
                        spacing: Theme.spacingM
                        FormField {
                            id: regPassword
                            objectName: "inputFieldPassword"
                            width: (parent.width - parent.spacing) / 2
                            label: "Password"
                            placeholder: "At least 6 characters"
                            password: true
                            onEdited: (text) => root.registration.inputFieldPassword = text
                            Binding { target: regPassword.input; property: "text"; value: root.registration.inputFieldPassword }
                        }
                        FormField {
                            id: regConfirm
                            objectName: "inputFieldConfirmPassword"
                            width: (parent.width - parent.spacing) / 2
                            label: "Confirm password"
                            placeholder: "Type it again"
                            password: true
                            onEdited: (text) => root.registration.inputFieldConfirmPassword = text
                            onAccepted: root.registration.OnRegisterButtonTap()
                            Binding { target: regConfirm.input; property: "text"; value: root.registration.inputFieldConfirmPassword }
                        }
                    }

                    ValidationLine {
                        objectName: "TxtError"
                        width: parent.width
                        text: root.registration.TxtError
                    }

                    Row {
                        width: parent.width
                        spacing: Theme.spacingM
                        SecondaryButton {
                            width: (parent.width - parent.spacing) / 3
                            text: "Cancel"
                            onClicked: root.registration.OnCancelButtonTap()
                        }
                        PrimaryButton {
                            width: (parent.width - parent.spacing) * 2 / 3
                            text: "Register"
                            onClicked: root.registration.OnRegisterButtonTap()
                        }
                    }
                }
            }

            // --- Password recovery page -----------------------------------------------------
            Panel {
                id: recoveryCard
                objectName: "recoveryPage"
                accessibleRole: Accessible.Form
                accessibleName: qsTr("Forgot your password?")
                width: 520
                height: recoveryColumn.implicitHeight + 2 * padding
                anchors.centerIn: parent
                padding: Theme.spacingXl - 8
                visible: opacity > 0
                opacity: root.recovery.shown ? 1 : 0
                // A page that is fading out takes no taps: they belong to the page fading in.
                enabled: root.recovery.shown
                Behavior on opacity { enabled: root.pagesFade; NumberAnimation { duration: Theme.durationNormal } }

                Column {
                    id: recoveryColumn
                    width: parent.width
                    spacing: Theme.spacingM

                    Column {
                        width: parent.width
                        spacing: Theme.spacingXs
                        bottomPadding: Theme.spacingS
                        Text {
                            Accessible.role: Accessible.Heading
                            Accessible.name: text
                            text: "Forgot your password?"
                            color: Theme.textPrimary
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.fontTitle
                            font.bold: true
                        }
                        Text {
                            width: parent.width
                            wrapMode: Text.Wrap
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                            text: "Enter the e-mail of your account and we will mail you how to get back in."
                            color: Theme.textSecondary
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.fontBody
                        }
                    }

                    FormField {
                        id: recoveryEmail
                        objectName: "ValidEmail"
                        width: parent.width
                        label: "E-mail"
                        placeholder: "name@example.com"
                        inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
                        onEdited: (text) => root.recovery.ValidEmail = text
                        onAccepted: root.recovery.OnSubmitButtonTap()
                        Binding { target: recoveryEmail.input; property: "text"; value: root.recovery.ValidEmail }
                    }

                    ValidationLine {
                        objectName: "ErrorText"
                        width: parent.width
                        text: root.recovery.ErrorText
                    }

                    Row {
                        width: parent.width
                        spacing: Theme.spacingM
                        SecondaryButton {
                            width: (parent.width - parent.spacing) / 3
                            text: "Cancel"
                            onClicked: root.recovery.OnCancelButtonTap()
                        }
                        PrimaryButton {
                            width: (parent.width - parent.spacing) * 2 / 3
                            text: "Submit"
                            onClicked: root.recovery.OnSubmitButtonTap()
                        }
                    }
                }
            }
        }
    }

    Text {
        objectName: "txtAppVersion"
        Accessible.role: Accessible.StaticText
        Accessible.name: qsTr("Version %1").arg(text)
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: Theme.spacingM
        visible: root.panel.txtAppVersionVisible
        text: root.panel.txtAppVersion
        color: Theme.textSecondary
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontCaption
    }

    // One page's validation line: keeps its height when empty so the card does not jump.
    component ValidationLine: Item {
        property alias text: line.text
        height: Theme.fontBody + Theme.spacingXs
        Accessible.role: Accessible.AlertMessage
        Accessible.name: line.text
        Row {
            spacing: Theme.spacingS
            visible: line.text.length > 0
            anchors.verticalCenter: parent.verticalCenter
            Rectangle {
                width: 18
                height: 18
                radius: 9
                color: Theme.error
                anchors.verticalCenter: parent.verticalCenter
                Text {
                    anchors.centerIn: parent
                    text: "!"
                    color: Theme.panel
                    font.pixelSize: 13
                    font.bold: true
                }
            }
            Text {
                id: line
                anchors.verticalCenter: parent.verticalCenter
                color: Theme.error
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontBody
            }
        }
    }
}
