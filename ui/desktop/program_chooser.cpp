/*
 * Lets the user pick a program for a file in a modal GTK dialog, then launches it with that file.
 * NewChooserDialog builds the dialog and hands back the two widgets whose state is read after it
 * closes. The answers must be taken before the dialog is destroyed, as its widgets go with it.
 * From then on only GIO objects are in use, and each one is released before the end.
 */
#include "ui/desktop/program_chooser.h"

#include <gtk/gtk.h>
#include <wx/translation.h>
#include <wx/window.h>

namespace quarry {

namespace {

// The database's word for a type it cannot tell lists every program.
constexpr const char* kAnyType = "application/octet-stream";

void Activated(GtkAppChooserWidget*, GAppInfo*, gpointer dialog) {
  // A double click or Enter on a program ends the dialog as the Open button does. The dialog
  // arrives as the user data given when the signal was connected.
  gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
}

// GTK's own chooser dialog records each pick as the type's last used
// program; its chooser widget in a dialog of ours records only what the
// user asks for.
GtkWidget* NewChooserDialog(GtkWindow* parent, const ProgramRequest& request, GtkWidget** chooser,
                            GtkWidget** remember) {
  // The texts are kept in named strings because GTK is handed bare pointers into them, which must
  // last until the dialog is made.
  const std::string title = wxString::Format(_("Open \"%s\" With"), wxString::FromUTF8(request.shownName)).utf8_string();
  const std::string cancel = wxString(_("_Cancel")).utf8_string();
  const std::string open = wxString(_("_Open")).utf8_string();
  GtkWidget* dialog =
      gtk_dialog_new_with_buttons(title.c_str(), parent, GtkDialogFlags(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
                                  cancel.c_str(), GTK_RESPONSE_CANCEL, open.c_str(), GTK_RESPONSE_OK, nullptr);
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
  gtk_window_set_default_size(GTK_WINDOW(dialog), 420, 480);
  const std::string type = request.contentType.empty() ? kAnyType : request.contentType;
  *chooser = gtk_app_chooser_widget_new(type.c_str());
  GtkAppChooserWidget* widget = GTK_APP_CHOOSER_WIDGET(*chooser);
  // With every section shown, a program can also be picked that is not registered for the type.
  gtk_app_chooser_widget_set_show_default(widget, TRUE);
  gtk_app_chooser_widget_set_show_recommended(widget, TRUE);
  gtk_app_chooser_widget_set_show_fallback(widget, TRUE);
  gtk_app_chooser_widget_set_show_other(widget, TRUE);
  g_signal_connect(*chooser, "application-activated", G_CALLBACK(Activated), dialog);
  *remember = gtk_check_button_new_with_mnemonic(
      wxString(_("_Always open files of this type with this program")).utf8_string().c_str());
  GtkWidget* area = gtk_dialog_get_content_area(GTK_DIALOG(dialog));
  gtk_container_set_border_width(GTK_CONTAINER(area), 6);
  gtk_box_set_spacing(GTK_BOX(area), 6);
  gtk_box_pack_start(GTK_BOX(area), *chooser, TRUE, TRUE, 0);
  gtk_box_pack_start(GTK_BOX(area), *remember, FALSE, FALSE, 0);
  // gtk_dialog_run shows the dialog itself but not the widgets packed into it, so they are shown
  // here.
  gtk_widget_show_all(area);
  return dialog;
}

}  // namespace

ProgramChoice OpenWithChosenProgram(wxWindow* parent, const ProgramRequest& request) {
  GtkWindow* owner = nullptr;
  // Without a parent window the owner stays null and the dialog belongs to no window.
  if (wxWindow* top = parent ? wxGetTopLevelParent(parent) : nullptr) owner = GTK_WINDOW(top->GetHandle());
  GtkWidget* chooser = nullptr;
  GtkWidget* remember = nullptr;
  GtkWidget* dialog = NewChooserDialog(owner, request, &chooser, &remember);
  ProgramChoice choice;
  GAppInfo* program = nullptr;
  if (gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_OK) {
    // The caller owns the returned reference and releases it at the end. It stays valid after the
    // dialog is gone, and is null when no program is selected.
    program = gtk_app_chooser_get_app_info(GTK_APP_CHOOSER(chooser));
  }
  const bool remembered = gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(remember));
  gtk_widget_destroy(dialog);
  // Reached after Cancel, after closing the dialog, and after Open with nothing selected: the
  // choice goes back with its initial values.
  if (!program) return choice;
  GError* error = nullptr;
  if (remembered && !request.contentType.empty()) {
    // A failure here leaves the desktop as it was; the file opens all the same.
    g_app_info_set_as_default_for_type(program, request.contentType.c_str(), nullptr);
  }
  GFile* file = g_file_new_for_path(request.path.c_str());
  GList* files = g_list_append(nullptr, file);
  GdkAppLaunchContext* context = gdk_display_get_app_launch_context(gdk_display_get_default());
  const bool launched = g_app_info_launch(program, files, G_APP_LAUNCH_CONTEXT(context), &error);
  choice.result = launched ? ProgramChoice::Result::kOpened : ProgramChoice::Result::kFailed;
  // GIO sets the error only when the launch fails. Its message is copied before the error is
  // freed.
  if (error) {
    choice.problem = error->message;
    g_error_free(error);
  }
  g_object_unref(context);
  // Frees the list's links but not what they hold, so the file is released on its own.
  g_list_free(files);
  g_object_unref(file);
  g_object_unref(program);
  return choice;
}

}  // namespace quarry
