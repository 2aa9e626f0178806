// Dutch texts of the default theme.
#include "package_writer/built_in_languages.h"

namespace package_writer {

// Builds the Dutch text set: ten numbered groups, of which 7 and 9 are written as index and text
// pairs and the others as plain lists, then the uninstaller's list. Position or index alone ties a
// sentence to its use, so wording may change freely but places may not. The markers {p}, %s and %d
// can move within a sentence to suit Dutch word order, as long as they keep their spelling.
BuiltInTextSet DutchTexts() {
  // Every group from 0 to 9 gets its own assignment below, so a group can be edited without
  // touching another. Leaving one out would not be a compile error; t would just keep whatever
  // that group starts with.
  BuiltInTextSet t;
  // The second entry is empty on purpose and holds position 1, so that the headline stays at
  // position 2. Volgende and Annuleren in the last sentence are button labels from group 8,
  // written here without their & marks.
  t.groups[0] = {"Welkom",
                 "",
                 HeadlineMarkup("Welkom bij de installatiewizard van {p}"),
                 "Deze wizard installeert {p} op uw computer.",
                 "Sluit alle andere programma's die actief zijn voordat u verdergaat. Setup kan "
                 "dan gedeelde bestanden vervangen zonder dat uw computer opnieuw moet worden "
                 "opgestart.",
                 "Klik op Volgende om verder te gaan of op Annuleren om Setup af te sluiten."};
  // Position 3 is empty and separates the prompt from the body text at position 4. That body is
  // built from three literals, each ending in a space where the sentence runs on. Without these
  // spaces words would join, as in "bijzonderevoorbereiding".
  t.groups[1] = {"Informatie",
                 "Lees de volgende belangrijke informatie voordat u verdergaat.",
                 "Lees de onderstaande opmerkingen voordat u {p} installeert.",
                 "",
                 "Bedankt dat u voor {p} hebt gekozen.\n\nDeze versie vraagt geen bijzondere "
                 "voorbereiding. Setup kopieert de programmabestanden naar de map die u kiest en "
                 "maakt de snelkoppelingen waarmee u {p} start.",
                 "Klik op Volgende wanneer u klaar bent om verder te gaan met Setup."};
  // The licence is a single string at position 3, from the <b> heading to the end of clause 4; the
  // first comma outside the quotes after the heading ends it. Quotation marks within it are
  // escaped for the same reason. Both answers start with "Ik accepteer", so the marks are on
  // "accepteer" and "niet", giving A and N as keys.
  t.groups[2] = {"Licentieovereenkomst",
                 "Lees de volgende belangrijke informatie voordat u verdergaat.",
                 "Lees de volgende licentieovereenkomst. U moet de voorwaarden accepteren voordat "
                 "u verder kunt gaan met de installatie.",
                 "<b>LICENTIEOVEREENKOMST VOOR EINDGEBRUIKERS</b>\n\n"
                 "Deze overeenkomst wordt gesloten tussen u en de uitgever van {p}. Door de "
                 "software te installeren, te kopiëren of op een andere manier te gebruiken, "
                 "stemt u in met de voorwaarden ervan.\n\n"
                 "1. VERLENING VAN DE LICENTIE. U mag één exemplaar van de software op één "
                 "computer installeren en gebruiken.\n\n"
                 "2. BEPERKINGEN. U mag de software niet verhuren, leasen of uitlenen, en u mag de "
                 "software niet onderwerpen aan reverse engineering, decompileren of "
                 "disassembleren, behalve voor zover de wet dit uitdrukkelijk toestaat.\n\n"
                 "3. GEEN GARANTIE. De software wordt geleverd \"zoals deze is\", zonder enige "
                 "garantie. Het volledige risico wat betreft de kwaliteit en de prestaties ervan "
                 "ligt bij u.\n\n"
                 "4. BEPERKING VAN AANSPRAKELIJKHEID. De uitgever is in geen geval aansprakelijk "
                 "voor schade die voortvloeit uit het gebruik van de software of uit het niet "
                 "kunnen gebruiken ervan.",
                 "Ik &accepteer de overeenkomst",
                 "Ik accepteer de overeenkomst &niet"};
  // Nine entries, with position 5 empty ahead of the labels for needed and available space. The
  // amount format comes last and expects a whole number, so 250 gives "250 MB". The "..." in
  // position 3 quotes the label of a button, so it should change only together with that button.
  t.groups[3] = {"Kies de doelmap",
                 "Waar moet {p} worden geïnstalleerd?",
                 "Setup installeert {p} in de volgende map.",
                 "Klik op Volgende om verder te gaan. Als u een andere map wilt kiezen, typt u de "
                 "naam hieronder of klikt u op de knop \"...\".",
                 "Als de map niet bestaat, biedt Setup aan deze te maken.",
                 "",
                 "Nodig:",
                 "Beschikbaar:",
                 "%d MB"};
  // Position 3 holds label and value in one string: the tags make only "Doelmap:" bold, \n starts
  // a new line, and six spaces indent the folder put in for %s. A folder D:\Tools thus appears
  // indented below the label and not beside it.
  t.groups[4] = {"Klaar om te installeren",
                 "Setup is nu klaar om {p} op uw computer te installeren.",
                 "Klik op Installeren om met de installatie te beginnen, of op Vorige als u de "
                 "doelmap wilt controleren of wijzigen.",
                 "<b>Doelmap:</b>\n      %s",
                 "",
                 ""};
  // The two empty strings at the end fill positions 4 and 5, so the list is as long as the one in
  // group 4. In the subtitle {p} stands in mid-sentence, since the Dutch verb comes last.
  t.groups[5] = {"Bezig met installeren",
                 "Een ogenblik geduld terwijl Setup {p} op uw computer installeert.",
                 "Bestanden uitpakken...",
                 "Dit kan enkele minuten duren.",
                 "",
                 ""};
  // The failure text at position 5 is put together at run time: the marked-up headline, a blank
  // line, the message for %s, another blank line and the closing sentence. In "{p} &starten" the
  // product comes first, so the access key belongs to the verb and does not depend on the
  // product's name.
  t.groups[6] = {"Setup voltooien",
                 "",
                 HeadlineMarkup("De installatiewizard van {p} wordt voltooid"),
                 "Setup heeft {p} op uw computer geïnstalleerd.",
                 "Klik op Voltooien om Setup af te sluiten.",
                 HeadlineMarkup("Setup is niet voltooid") +
                     "\n\n%s\n\nKlik op Voltooien om Setup af te sluiten.",
                 "&Documentatie bekijken",
                 "{p} &starten",
                 "Setup moet uw computer opnieuw opstarten om de installatie van {p} te voltooien."
                 "\n\nSla uw werk op en klik op Nu opnieuw opstarten, of klik op Annuleren om later "
                 "opnieuw op te starten.",
                 ""};
  // Texts are keyed by number, so they can be listed with gaps; 20 and 23 to 27, for example, are
  // absent. The count 39 goes with the highest index, 38, and a new text 39 would call for 40.
  // Texts 29 and 30 put the file on its own line with \n before and after %s, which keeps a long
  // path apart from the sentence. Text 28 takes a number through %d and tells the user to press
  // OK, the label in text 37.
  t.groups[7] = IndexedTexts(
      39,
      {{0, "{p} Setup"},
       {1, "Kies de map waarin Setup {p} moet installeren:"},
       {4, "De doelmap en de vrije schijfruimte worden gecontroleerd..."},
       {5, "De gekozen map kan niet worden gebruikt.\n\nKies een andere doelmap."},
       {6, "De doelmap bestaat niet.\n\nWilt u dat Setup deze map maakt?"},
       {7, "Enkele van de bestanden die Setup gaat vervangen, zijn alleen-lezen.\n\nWilt u ze "
           "toch vervangen?"},
       {11, "Er is op de schijf niet genoeg vrije ruimte voor {p}.\n\nWilt u toch verdergaan?"},
       {12, "Er is niet genoeg geheugen om %s te installeren. Sluit andere programma's en start "
            "Setup opnieuw."},
       {13, "Setup is nog niet klaar met het installeren van {p}.\n\nWilt u de installatie "
            "stoppen?"},
       {14, "Setup is niet voltooid. Als u nu afsluit, wordt {p} niet geïnstalleerd.\n\nWilt u "
            "Setup afsluiten?"},
       {15, "De installatie van {p} is niet voltooid. U kunt Setup op elk moment opnieuw "
            "starten."},
       {16, "Setup kan de installatiegegevens in %s niet openen."},
       {17, "Setup kan het tijdelijke bestand %s niet maken. Controleer of er in de doelmap "
            "geschreven kan worden."},
       {18, "Setup kan de installatiegegevens van %s niet lezen. Als Setup vanaf een schijf "
            "draait, controleer dan de schijf en start Setup opnieuw."},
       {19, "Setup kan %s niet schrijven. De schijf is mogelijk vol of tegen schrijven "
            "beveiligd."},
       {21, "Het bestand %s komt niet overeen met de installatiegegevens; de installatie is "
            "gestopt."},
       {22, "Setup kan het bestand %s niet vervangen, omdat de toegang is geweigerd."},
       {28, "Plaats schijf %d en klik op OK."},
       {29, "Het bestaande bestand\n%s\nis nieuwer dan het bestand dat Setup gaat "
            "installeren.\n\nWilt u het vervangen door het oudere bestand?"},
       {30, "Het bestaande bestand\n%s\nis in een andere taal dan het bestand dat Setup gaat "
            "installeren.\n\nWilt u het vervangen?"},
       {31, "Het setupbestand is beschadigd of onvolledig. Haal een nieuwe kopie van Setup op "
            "en start het opnieuw."},
       {32, "De gegevens van het bestand %s zijn beschadigd.\n\nWilt u het toch installeren?"},
       {33, "Er is niets gewijzigd op deze computer."},
       {34, "Sommige wijzigingen konden niet ongedaan worden gemaakt. Voer het "
            "verwijderprogramma van {p} uit om de rest te verwijderen."},
       {35, "Er is al een nieuwere versie van {p} (%s) geïnstalleerd. Setup kan er geen "
            "oudere versie overheen installeren."},
       {36, "Kies de taal die tijdens de installatie wordt gebruikt:"},
       {37, "OK"},
       {38, "Sommige wijzigingen konden niet ongedaan worden gemaakt. Er is geen "
            "verwijderprogramma: verwijder de rest van {p} handmatig."}});
  // Vorige and Volgende start with the same letter, so Vorige takes O as its access key and leaves
  // V to Volgende. Before moving a mark, look also at the marked labels in groups 2, 6 and 9. The
  // arrows < and > are part of the labels, but sentences quote only the word, as in "klik op
  // Volgende".
  t.groups[8] = {"< V&orige",  "&Volgende >", "Annuleren", "&Installeren",
                 "Vol&tooien", "Annuleren",   "Nu opnieuw &opstarten", "&Sluiten"};
  // Numbers jump from 8 to 10, 12 to 20 and 26 to 30, which keeps the texts for components, tasks,
  // Start menu folder and summary in separate ranges. The size 35 is one above the last index. In
  // text 25 the double quote is escaped twice over: around the two dots, and once as one of the
  // forbidden characters. Text 34 stands in brackets because it reports that there are no
  // shortcuts instead of labelling a value.
  t.groups[9] = IndexedTexts(
      35,
      {
       {0, "Onderdelen kiezen"},
       {1, "Welke onderdelen moeten worden geïnstalleerd?"},
       {2, "Selecteer de onderdelen die u wilt installeren en klik dan op Volgende."},
       {3, "&Type:"},
       {4, "Aangepaste installatie"},
       {5, "De huidige selectie vraagt ten minste %s schijfruimte."},
       {6, "Wijs een onderdeel aan om de beschrijving te zien."},
       {7, "Beschrijving"},
       {8, "Schijfruimte: %s"},
       {10, "Extra taken kiezen"},
       {11, "Welke extra taken moeten worden uitgevoerd?"},
       {12, "Selecteer de extra taken die Setup moet uitvoeren tijdens het installeren van {p} en klik dan op Volgende."},
       {20, "Map in het menu Start kiezen"},
       {21, "Waar moet Setup de snelkoppelingen van het programma plaatsen?"},
       {22, "Setup maakt de snelkoppelingen van het programma in de volgende map van het menu Start."},
       {23, "Klik op Volgende om verder te gaan. Als u een andere map wilt kiezen, typt u de naam of kiest u er een uit de lijst."},
       {24, "&Geen map in het menu Start maken"},
       {25, "De naam van de map in het menu Start is ongeldig. Hij moet een map binnen de map Programma's aanduiden: hij mag niet leeg zijn, niet met een backslash of een station beginnen, geen \"..\" bevatten en geen van de tekens < > : \" / | ? * bevatten."},
       {26, "De opdrachtregel noemt een keuze die deze setup niet biedt: %s.\n\nSetup wordt nu afgesloten zonder iets te installeren."},
       {30, "Type installatie:"},
       {31, "Gekozen onderdelen:"},
       {32, "Map in het menu Start:"},
       {33, "Extra taken:"},
       {34, "(geen snelkoppelingen in het menu Start)"}});
  // The uninstaller's texts (section 4660), "%s" as there.
  t.uninstaller = {"",
                 "%s verwijderen",
                 "Wilt u %s en alle onderdelen ervan verwijderen?",
                 "%s wordt verwijderd",
                 "%s is van uw computer verwijderd.",
                 "%s is verwijderd. Sommige bestanden worden verwijderd wanneer Windows opnieuw wordt opgestart.",
                 "Sommige onderdelen van %s konden niet worden verwijderd. Voer het verwijderprogramma opnieuw uit om de rest te verwijderen.",
                 "Het gedeelde bestand %s wordt niet meer door een ander programma gebruikt. Wilt u het verwijderen?"};
  // The uninstaller texts above use %s even for the product, where the groups mostly write {p};
  // the two markers are not interchangeable. Each entry after the empty first one has exactly one
  // %s, and in the last it is a shared file's name. The caller receives its own set, built anew on
  // each call.
  return t;
}

}  // namespace package_writer
