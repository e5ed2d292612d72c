function RunScript()
	PlayAnimation("olivia", {animation = "UL_look", loop = "0", skin = "default"})
	Wait("olivia", {delay = "6"})
	AddLastAction()
end
