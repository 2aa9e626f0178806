// French texts of the default theme.
#include "package_writer/built_in_languages.h"

namespace package_writer {

BuiltInTextSet FrenchTexts() {
  // One local set collects everything, and each group number is assigned once below. Because the
  // assignments are independent, a group can be moved as a block, but giving two blocks the same
  // number would let the later one replace the earlier.
  BuiltInTextSet t;
  // Six entries, with position 1 left empty so that the headline keeps position 2. The apostrophes
  // need no escape inside double quotes. Suivant and Annuler repeat the button labels of group 8
  // and have to follow them if they change.
  t.groups[0] = {"Bienvenue",
                 "",
                 HeadlineMarkup("Bienvenue dans l'assistant d'installation de {p}"),
                 "Cet assistant va installer {p} sur votre ordinateur.",
                 "Avant de continuer, veuillez fermer tous les autres programmes en cours "
                 "d'exécution. Le programme d'installation pourra ainsi remplacer les fichiers "
                 "partagés sans redémarrer votre ordinateur.",
                 "Cliquez sur Suivant pour continuer, ou sur Annuler pour quitter l'installation."};
  // The body at position 4 spans three literals that the compiler joins, so a space must stand at
  // the end of a literal where the sentence continues. Position 3 before it is empty; dropping
  // that entry would put the body in its place.
  t.groups[1] = {"Informations",
                 "Veuillez lire les informations importantes suivantes avant de continuer.",
                 "Veuillez lire les remarques ci-dessous avant d'installer {p}.",
                 "",
                 "Merci d'avoir choisi {p}.\n\nCette version ne demande aucune préparation "
                 "particulière. Le programme d'installation copie les fichiers du programme dans "
                 "le dossier de votre choix et crée les raccourcis qui permettent de lancer {p}.",
                 "Lorsque vous êtes prêt à poursuivre l'installation, cliquez sur Suivant."};
  t.groups[2] = {"Contrat de licence",
                 "Veuillez lire les informations importantes suivantes avant de continuer.",
                 "Veuillez lire le contrat de licence suivant. Vous devez en accepter les termes "
                 "avant de poursuivre l'installation.",
                 "<b>CONTRAT DE LICENCE UTILISATEUR FINAL</b>\n\n"
                 "Ce contrat est conclu entre vous et l'éditeur de {p}. En installant, en copiant "
                 "ou en utilisant le logiciel de toute autre manière, vous acceptez d'être lié "
                 "par ses termes.\n\n"
                 "1. CONCESSION DE LICENCE. Vous pouvez installer et utiliser une copie du "
                 "logiciel sur un ordinateur.\n\n"
                 "2. RESTRICTIONS. Vous ne pouvez pas louer, donner en crédit-bail ni prêter le "
                 "logiciel, ni le rétroconcevoir, le décompiler ou le désassembler, sauf dans la "
                 "mesure où la loi l'autorise expressément.\n\n"
                 "3. ABSENCE DE GARANTIE. Le logiciel est fourni «\u00A0en l'état\u00A0», sans garantie "
                 "d'aucune sorte. Vous assumez l'intégralité des risques quant à sa qualité et à "
                 "ses performances.\n\n"
                 "4. LIMITATION DE RESPONSABILITÉ. L'éditeur ne pourra en aucun cas être tenu "
                 "responsable des dommages résultant de l'utilisation ou de l'impossibilité "
                 "d'utiliser le logiciel.",
                 "J'&accepte le contrat",
                 "Je &refuse le contrat"};
  // The unit is translated too: 250 in the last entry reads "250 Mo", not "250 MB". The dots
  // naming the browse button are set in « » with no-break spaces, so the quotation marks cannot be
  // separated from them at a line end. Position 5 is empty and keeps the space labels at 6 and 7.
  t.groups[3] = {"Dossier de destination",
                 "Où {p} doit-il être installé\u00A0?",
                 "Le programme d'installation va installer {p} dans le dossier suivant.",
                 "Pour continuer, cliquez sur Suivant. Pour choisir un autre dossier, tapez son "
                 "nom ci-dessous ou cliquez sur le bouton «\u00A0...\u00A0».",
                 "Si le dossier n'existe pas, le programme d'installation proposera de le créer.",
                 "",
                 "Espace requis\u00A0:",
                 "Espace libre\u00A0:",
                 "%d Mo"};
  // In position 3 the no-break space and the colon are inside the <b> tags, so the whole label is
  // bold, while the folder for %s follows on a new line in normal weight after six spaces.
  // Installer and Précédent in the text refer to the buttons of group 8.
  t.groups[4] = {"Prêt à installer",
                 "Le programme d'installation est prêt à installer {p} sur votre ordinateur.",
                 "Cliquez sur Installer pour commencer l'installation, ou sur Précédent pour "
                 "revoir ou modifier le dossier de destination.",
                 "<b>Dossier de destination\u00A0:</b>\n      %s",
                 "",
                 ""};
  // Only the first four positions carry text; the two empty strings keep the list at six entries.
  // The subtitle speaks of the installation rather than of a program that installs, so {p} follows
  // "de" and needs no article.
  t.groups[5] = {"Installation en cours",
                 "Veuillez patienter pendant l'installation de {p} sur votre ordinateur.",
                 "Extraction des fichiers...",
                 "Cette opération peut prendre quelques minutes.",
                 "",
                 ""};
  // The button label "Redémarrer maintenant" is split over two literals at position 8, so a search
  // for the full label does not find it here; change it by hand when the button in group 8
  // changes. At position 5 the headline call and the literal are joined with +, and the comma
  // after the literal ends that entry. The final empty string holds position 9.
  t.groups[6] = {"Fin de l'installation",
                 "",
                 HeadlineMarkup("Fin de l'assistant d'installation de {p}"),
                 "L'installation de {p} sur votre ordinateur est terminée.",
                 "Cliquez sur Terminer pour quitter le programme d'installation.",
                 HeadlineMarkup("L'installation n'a pas abouti") +
                     "\n\n%s\n\nCliquez sur Terminer pour quitter le programme d'installation.",
                 "&Voir la documentation",
                 "&Lancer {p}",
                 "Le programme d'installation doit redémarrer votre ordinateur pour terminer "
                 "l'installation de {p}.\n\nEnregistrez votre travail, puis cliquez sur Redémarrer "
                 "maintenant, ou sur Annuler pour redémarrer plus tard.",
                 ""};
  // Each text states its index, and 39 is one above the highest, 38. Text 35 needs two fillings:
  // for a product Demo and version 2.1 it begins "Une version plus récente de Demo (2.1) est déjà
  // installée". Text 12 names what is being installed with %s, not {p}, so it cannot be filled in
  // the same way as its neighbours. Texts 13 and 14 both ask about leaving, but only 14 warns that
  // the product will not be installed.
  t.groups[7] = IndexedTexts(
      39,
      {{0, "Installation de {p}"},
       {1, "Choisissez le dossier dans lequel installer {p}\u00A0:"},
       {4, "Vérification du dossier de destination et de l'espace disque disponible..."},
       {5, "Le dossier choisi ne peut pas être utilisé.\n\nVeuillez choisir un autre dossier de "
           "destination."},
       {6, "Le dossier de destination n'existe pas.\n\nVoulez-vous que le programme "
           "d'installation le crée\u00A0?"},
       {7, "Certains des fichiers que le programme d'installation va remplacer sont en lecture "
           "seule.\n\nVoulez-vous les remplacer quand même\u00A0?"},
       {11, "Le disque ne dispose pas de suffisamment d'espace libre pour {p}.\n\nVoulez-vous "
            "continuer quand même\u00A0?"},
       {12, "La mémoire disponible ne suffit pas pour installer %s. Fermez d'autres programmes et "
            "relancez l'installation."},
       {13, "L'installation de {p} n'est pas terminée.\n\nVoulez-vous arrêter l'installation\u00A0?"},
       {14, "L'installation n'est pas terminée. Si vous quittez maintenant, {p} ne sera pas "
            "installé.\n\nVoulez-vous quitter l'installation\u00A0?"},
       {15, "L'installation de {p} n'a pas été menée à terme. Vous pouvez relancer "
            "l'installation à tout moment."},
       {16, "Impossible d'ouvrir les données d'installation dans %s."},
       {17, "Impossible de créer le fichier temporaire %s. Vérifiez que le dossier de "
            "destination est accessible en écriture."},
       {18, "Impossible de lire les données d'installation de %s. Si l'installation s'exécute "
            "depuis un disque, vérifiez-le et relancez l'installation."},
       {19, "Impossible d'écrire %s. Le disque est peut-être plein ou protégé en écriture."},
       {21, "Le fichier %s ne correspond pas aux données d'installation\u00A0; l'installation a été "
            "arrêtée."},
       {22, "Impossible de remplacer le fichier %s\u00A0: l'accès a été refusé."},
       {28, "Veuillez insérer le disque %d, puis cliquez sur OK."},
       {29, "Le fichier existant\n%s\nest plus récent que celui que le programme d'installation "
            "s'apprête à installer.\n\nVoulez-vous le remplacer par le fichier plus ancien\u00A0?"},
       {30, "Le fichier existant\n%s\nest dans une autre langue que celui que le programme "
            "d'installation s'apprête à installer.\n\nVoulez-vous le remplacer\u00A0?"},
       {31, "Le fichier d'installation est endommagé ou incomplet. Veuillez vous procurer une "
            "nouvelle copie et relancer l'installation."},
       {32, "Les données du fichier %s sont endommagées.\n\nVoulez-vous l'installer quand "
            "même\u00A0?"},
       {33, "Rien n'a été modifié sur cet ordinateur."},
       {34, "Certaines modifications n'ont pas pu être annulées. Lancez le programme de "
            "désinstallation de {p} pour supprimer ce qui reste."},
       {35, "Une version plus récente de {p} (%s) est déjà installée. Setup ne peut pas "
            "installer une version plus ancienne par-dessus."},
       {36, "Choisissez la langue à utiliser pendant l'installation\u00A0:"},
       {37, "OK"},
       {38, "Certaines modifications n'ont pas pu être annulées. Il n'y a pas de programme de "
            "désinstallation : supprimez manuellement ce qui reste de {p}."}});
  // The order is back, next, cancel, install, finish, cancel, restart now and close, and it has to
  // match the other languages because nothing but position identifies a button. The access keys P,
  // S, I, T, R and F are the first letters of their labels, and the two Annuler entries have none.
  t.groups[8] = {"< &Précédent", "&Suivant >", "Annuler",  "&Installer",
                 "&Terminer",    "Annuler",    "&Redémarrer maintenant", "&Fermer"};
  // Gaps in the numbering, such as 9 and 13 to 19, separate the blocks and are left unlisted. In
  // text 25 the colon and question mark are themselves forbidden characters in the list, yet they
  // still carry no-break spaces, which are not part of what is forbidden. Text 26 puts %s straight
  // after the colon and ends with a blank line and the notice that nothing will be installed.
  // Texts 5 and 8 expect a size that already includes its unit.
  t.groups[9] = IndexedTexts(
      35,
      {
       {0, "Sélection des composants"},
       {1, "Quels composants faut-il installer\u00A0?"},
       {2, "Cochez les composants à installer et décochez les autres, puis cliquez sur Suivant."},
       {3, "&Type\u00A0:"},
       {4, "Installation personnalisée"},
       {5, "La sélection actuelle nécessite au moins %s d'espace disque."},
       {6, "Placez le pointeur sur un composant pour voir sa description."},
       {7, "Description"},
       {8, "Espace disque\u00A0: %s"},
       {10, "Tâches supplémentaires"},
       {11, "Quelles tâches supplémentaires faut-il effectuer\u00A0?"},
       {12, "Sélectionnez les tâches supplémentaires que le programme d'installation doit effectuer pendant l'installation de {p}, puis cliquez sur Suivant."},
       {20, "Dossier du menu Démarrer"},
       {21, "Où le programme d'installation doit-il placer les raccourcis du programme\u00A0?"},
       {22, "Le programme d'installation va créer les raccourcis du programme dans le dossier du menu Démarrer suivant."},
       {23, "Pour continuer, cliquez sur Suivant. Pour choisir un autre dossier, tapez son nom ou choisissez-le dans la liste."},
       {24, "&Ne pas créer de dossier dans le menu Démarrer"},
       {25, "Le nom du dossier du menu Démarrer n'est pas valide. Il doit désigner un dossier à l'intérieur du dossier Programmes\u00A0: il ne peut pas être vide, commencer par une barre oblique inverse ou un lecteur, contenir «\u00A0..\u00A0» ni aucun des caractères < >\u00A0: \" / |\u00A0? *."},
       {26, "La ligne de commande nomme un choix que ce programme d'installation ne propose pas\u00A0: %s.\n\nL'installation va maintenant se terminer sans rien installer."},
       {30, "Type d'installation\u00A0:"},
       {31, "Composants sélectionnés\u00A0:"},
       {32, "Dossier du menu Démarrer\u00A0:"},
       {33, "Tâches supplémentaires\u00A0:"},
       {34, "(aucun raccourci dans le menu Démarrer)"}});
  // The uninstaller's texts (section 4660), "%s" as there.
  t.uninstaller = {"",
                 "Désinstallation de %s",
                 "Voulez-vous supprimer %s et tous ses composants\u00A0?",
                 "Suppression de %s",
                 "%s a été supprimé de votre ordinateur.",
                 "%s a été supprimé. Certains fichiers seront supprimés au redémarrage de Windows.",
                 "Certains éléments de %s n'ont pas pu être supprimés. Relancez la désinstallation pour supprimer le reste.",
                 "Le fichier partagé %s n'est plus utilisé par aucun autre programme. Voulez-vous le supprimer\u00A0?"};
  // The uninstaller list above has eight entries, the first one empty. With a product called Demo,
  // position 3 reads "Suppression de Demo" and position 4 "Demo a été supprimé de votre
  // ordinateur.", while position 7 takes the name of a shared file instead. The finished set goes
  // back by value, so nothing built here is shared between calls.
  return t;
}

}  // namespace package_writer
