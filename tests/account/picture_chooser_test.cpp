// The picture chooser: the highlight at its edges, a built-in picture sent and taken, the
// player's own picture scaled, encoded and sent, and the shell's picture changing only after
// the server's "success".
#include "account_fixture.h"

#include "account/picture_file_dialog.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QRandomGenerator>

namespace {

using namespace account_test;

// The request name under which the tests count, read and answer what the chooser sends through the
// fixture's channel.
const QString kPicture = QStringLiteral("playerProfilePic");

// The saved number and the highlight are separate values: a saved 8 or -1 still comes back from
// selectedAVatar(), but highlightedAvatar() gives -1 for it, because the built-in pictures are
// numbered 0 to 7.
TEST(PictureChooser, OpensOnTheSavedChoiceAndHighlightsOnlyABuiltInPicture)
{
    const struct {
        int saved, highlighted;
    } cases[] = {{0, 0}, {2, 2}, {7, 7}, {8, -1}, {-1, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved);
        AccountFixture f;
        f.OpenProfile();
        f.saved().SelectedAvatar = c.saved;
        f.profile().ChangeAvatarBtnTap(true);
        EXPECT_EQ(f.avatar().selectedAVatar(), c.saved);
        EXPECT_EQ(f.avatar().highlightedAvatar(), c.highlighted);
    }
}

// Follows one choice through three steps: the tap changes the saved number, the confirm sends it,
// and only the server's answer moves the shell's picture, here from 2 to 5.
TEST(PictureChooser, ATapIsSavedAtOnceAndConfirmSendsIt)
{
    AccountFixture f;
    f.OpenProfile();
    f.profile().ChangeAvatarBtnTap(true);
    EXPECT_EQ(f.avatar().avatarSources().size(), UIManager::kBuiltInAvatarCount);

    f.avatar().ProfileImageSet(5);
    EXPECT_EQ(f.saved().SelectedAvatar, 5);
    EXPECT_EQ(f.avatar().highlightedAvatar(), 5);
    EXPECT_EQ(f.ui.ProfilePic(), 2);                            // not the shell's picture yet
    // The count is 8, one past the last number 7, so the tap is ignored and the saved 5 stays.
    f.avatar().ProfileImageSet(UIManager::kBuiltInAvatarCount); // no such picture
    EXPECT_EQ(f.saved().SelectedAvatar, 5);

    f.avatar().SelectButtonTap();
    // Compared as text, so a renamed, added or reordered key fails here. For a built-in picture
    // the base64 key is sent empty.
    EXPECT_EQ(f.channel.Last(kPicture)->args.toStdString(),
              R"([{"playerId":"p-1","profilePic":5,"productName":"Quillmark Poker","customProfileBase64Key":""}])");
    // Moves the choice on before the answer, so the 5 expected below tells the number that was
    // sent from the one tapped last.
    f.avatar().ProfileImageSet(6); // tapped while the answer is on its way
    // Put up by hand, so that the check after the answer cannot pass merely because no loader was
    // on view.
    f.ui.DisplayLoader(QString());
    f.channel.Answer(kPicture, R"([{"status":"success","result":"","message":"Your picture has been updated."}])");
    EXPECT_FALSE(f.loaderShown());
    EXPECT_EQ(f.ui.ProfilePic(), 5); // the picture the server took
    EXPECT_EQ(f.profile().pictureSource(), UIManager::AvatarSource(5));
    EXPECT_TRUE(f.avatar().shown()); // the chooser stays open
    EXPECT_FALSE(f.dialog().visible());
}

TEST(PictureChooser, ARefusedBuiltInPictureLeavesTheShellsPicture)
{
    AccountFixture f;
    f.OpenProfile();
    f.profile().ChangeAvatarBtnTap(true);
    f.avatar().ProfileImageSet(4);
    f.avatar().SelectButtonTap();
    f.channel.Answer(kPicture, R"([{"status":"failed","result":null,"message":"There is no such picture."}])");
    EXPECT_EQ(f.dialog().txtTitle(), QStringLiteral("There is no such picture."));
    EXPECT_EQ(f.ui.ProfilePic(), 2);
    EXPECT_TRUE(f.avatar().shown());
}

QImage Picture(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    // QImage's constructor leaves the pixels uninitialised; without the fill the encoded bytes
    // would differ from run to run.
    image.fill(QColor(200, 40, 40, 255));
    return image;
}

// The longer side comes down to 256 and the other follows in proportion: 300x4000 gives 300 * 256
// / 4000 = 19.2, so 19. For 10000x1 the short side would come to 0.03, and is held at 1. A picture
// already within 256x256 keeps its size.
TEST(PictureChooser, AnOwnPictureIsScaledToFitAndNeverEnlarged)
{
    const struct {
        QSize picked, sent;
    } cases[] = {
        {{1000, 500}, {256, 128}},
        {{300, 4000}, {19, 256}},
        {{256, 256}, {256, 256}},
        {{100, 50}, {100, 50}},
        {{10000, 1}, {256, 1}}, // the short side keeps a pixel
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.picked.width() << "x" << c.picked.height());
        const auto encoded = SelectedAvatarPnel::EncodePicture(Picture(c.picked.width(), c.picked.height()));
        EXPECT_EQ(encoded.picture.size(), c.sent);
        // The PNG is decoded again because EncodePicture returns the scaled picture and its bytes
        // side by side, and the two must agree in size.
        QImage decoded;
        ASSERT_TRUE(decoded.loadFromData(encoded.png, "PNG"));
        EXPECT_EQ(decoded.size(), c.sent);
    }
    // A null picture gives empty bytes, which a caller can test for.
    EXPECT_TRUE(SelectedAvatarPnel::EncodePicture(QImage()).png.isEmpty());
}

TEST(PictureChooser, TheWorstPictureForPngStillFitsOneSocketIoMessage)
{
    // Noise with alpha does not compress: the largest PNG a picture of the sent size can make.
    // A socket.io server with the default limit (1 MB per message) closes the connection on a
    // larger one without answering.
    QImage noise(4000, 3000, QImage::Format_ARGB32);
    // The fixed seed makes the same noise on each run, so the measured size is repeatable.
    QRandomGenerator random(7);
    for (int y = 0; y < noise.height(); ++y) {
        // ARGB32 holds one 32-bit value per pixel, so each random number sets colour and alpha
        // together.
        auto* line = reinterpret_cast<quint32*>(noise.scanLine(y));
        for (int x = 0; x < noise.width(); ++x)
            line[x] = random.generate();
    }
    const auto encoded = SelectedAvatarPnel::EncodePicture(noise);
    // Base64 turns 3 bytes into 4. At 256x192 the raw pixels are 196,608 bytes, about 262,000
    // characters once encoded, well below the limit.
    const qsizetype base64 = encoded.png.toBase64().size();
    EXPECT_LT(base64 + 200, 1000 * 1000) << base64; // with the request's other keys
}

// Unlike a built-in picture, an own one needs no confirm tap: the picker's answer alone encodes
// and sends it.
TEST(PictureChooser, AnOwnPictureIsSentAsBase64PngAndBecomesTheShellsPictureOnSuccess)
{
    AccountFixture f;
    f.OpenProfile();
    f.profile().ChangeAvatarBtnTap(true);
    f.avatar().ChooseCustomProfile();
    EXPECT_EQ(f.picker.opened, 1);
    f.picker.Choose(Picture(1024, 768));
    EXPECT_TRUE(f.loaderShown());

    const QJsonObject payload = f.channel.Payload(kPicture);
    // An own picture travels with number 0. The default of -9 makes a missing or non-numeric key
    // fail instead of reading as 0.
    EXPECT_EQ(payload.value(u"profilePic").toInt(-9), 0);
    const QByteArray key = payload.value(u"customProfileBase64Key").toString().toLatin1();
    // With this option a stray character in the text fails the decoding; by default Qt would skip
    // it and hide the damage.
    const QByteArray png = QByteArray::fromBase64(key, QByteArray::AbortOnBase64DecodingErrors);
    EXPECT_EQ(png, f.avatar().encodedImage());
    EXPECT_EQ(key, f.avatar().customPrfileBase64Key().toLatin1());
    EXPECT_TRUE(png.startsWith("\x89PNG\r\n\x1a\n"));
    QImage sent;
    ASSERT_TRUE(sent.loadFromData(png, "PNG"));
    EXPECT_EQ(sent.size(), QSize(256, 192));

    f.channel.Answer(kPicture, R"([{"status":"success","result":"/profile-pictures/p-1.png","message":"Updated."}])");
    EXPECT_FALSE(f.loaderShown());
    // -1 stands for "no built-in picture" in the shell and in the saved choice alike, so the
    // chooser highlights none at its next opening.
    EXPECT_EQ(f.ui.ProfilePic(), -1);
    EXPECT_EQ(f.saved().SelectedAvatar, -1);
    EXPECT_EQ(f.ui.cutomProfilePic().size(), QSize(256, 192));
    EXPECT_EQ(f.profile().pictureSource(), f.ui.profilePicSource());
    EXPECT_FALSE(f.avatar().shown()); // the chooser closes
}

TEST(PictureChooser, ARefusedOwnPictureIsShownAndTheChooserStays)
{
    AccountFixture f;
    f.OpenProfile();
    f.profile().ChangeAvatarBtnTap(true);
    f.avatar().ChooseCustomProfile();
    f.picker.Choose(Picture(64, 64));
    f.channel.Answer(kPicture, R"([{"status":"failed","result":null,"message":"The picture is too large."}])");
    EXPECT_FALSE(f.loaderShown());
    EXPECT_EQ(f.dialog().txtTitle(), QStringLiteral("The picture is too large."));
    EXPECT_EQ(f.ui.ProfilePic(), 2);
    EXPECT_TRUE(f.ui.cutomProfilePic().isNull());
    EXPECT_TRUE(f.avatar().shown());
}

// Two ways to send nothing: the picker answers with a null picture, or it answers with a good one
// after the chooser was closed. The late answer must be dropped without leaving a loader up.
TEST(PictureChooser, NoPictureChosenOrTheChooserClosedMeanwhileSendsNothing)
{
    AccountFixture f;
    f.OpenProfile();
    f.profile().ChangeAvatarBtnTap(true);
    f.avatar().ChooseCustomProfile();
    f.picker.Choose(QImage());
    EXPECT_EQ(f.channel.Count(kPicture), 0);
    EXPECT_FALSE(f.loaderShown());

    f.avatar().ChooseCustomProfile();
    f.profile().ChangeAvatarBtnTap(false);
    f.picker.Choose(Picture(64, 64));
    EXPECT_EQ(f.channel.Count(kPicture), 0);
    EXPECT_FALSE(f.loaderShown());
}

// One pick waits at a time, and either FileChosen or Cancelled ends it. The callback stores only
// the picture's size, so 0x0 stands for a null picture.
TEST(PictureFileDialog, APickOpensTheDialogAndIsAnsweredOnceWithTheFileChosen)
{
    QTemporaryDir dir;
    QImage blue(30, 20, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    const QString png = dir.filePath(QStringLiteral("me.png"));
    ASSERT_TRUE(blue.save(png));

    PictureFileDialog dialog;
    int openings = 0;
    // Counts changes to open only, not the closings. Four of the test's picks less the one made
    // while the dialog was open give the 3 expected at the end.
    QObject::connect(&dialog, &PictureFileDialog::openChanged, [&] { openings += dialog.open() ? 1 : 0; });
    std::vector<QSize> answers;
    auto pick = [&] { dialog.PickImage([&](const QImage& picture) { answers.push_back(picture.size()); }); };

    pick();
    EXPECT_TRUE(dialog.open());
    pick(); // while the dialog is open: nothing, at once, and the first pick still waits
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], QSize(0, 0)); // no picture
    EXPECT_TRUE(dialog.open());
    dialog.FileChosen(QUrl::fromLocalFile(png));
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[1], QSize(30, 20));
    EXPECT_FALSE(dialog.open());
    dialog.FileChosen(QUrl::fromLocalFile(png)); // no pick waits: no answer
    dialog.Cancelled();
    EXPECT_EQ(answers.size(), 2u);

    // A cancel, and a file that is not on this device, give nothing.
    pick();
    dialog.Cancelled();
    pick();
    dialog.FileChosen(QUrl(QStringLiteral("http://127.0.0.1:9/me.png")));
    ASSERT_EQ(answers.size(), 4u);
    EXPECT_EQ(answers[2], QSize(0, 0)); // no picture
    EXPECT_EQ(answers[3], QSize(0, 0)); // no picture
    EXPECT_EQ(openings, 3);
    EXPECT_TRUE(dialog.nameFilters().constFirst().contains(QStringLiteral("*.png")));
}

TEST(PictureFiles, ReadsAPictureFileUprightAndRefusesOthers)
{
    QTemporaryDir dir;
    // A JPEG whose orientation tag says "turn a quarter": read 20 wide, 10 high, it is shown upright.
    QImage wide(20, 10, QImage::Format_RGB32);
    wide.fill(Qt::green);
    const QString jpeg = dir.filePath(QStringLiteral("turned.jpg"));
    {
        QImageWriter writer(jpeg, "jpeg");
        // The pixels are stored 20x10 with the turn noted beside them, so a reader that ignores
        // the note would return 20x10 instead of 10x20.
        writer.setTransformation(QImageIOHandler::TransformationRotate90);
        ASSERT_TRUE(writer.write(wide)) << writer.errorString().toStdString();
    }
    EXPECT_EQ(PictureFiles::Read(jpeg).size(), QSize(10, 20));

    const QString text = dir.filePath(QStringLiteral("notes.png"));
    {
        // The name says PNG but the content does not, so a check of the suffix alone would not do.
        // The block closes the file, which flushes the text before Read opens it.
        QFile file(text);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a picture at all");
    }
    EXPECT_TRUE(PictureFiles::Read(text).isNull());
    EXPECT_TRUE(PictureFiles::Read(dir.filePath(QStringLiteral("missing.png"))).isNull());
}

} // namespace
