function RunScript()
	PlayAnimation("reza", {animation = "D_cheer", loop = "0", skin = "default"})
	Wait("reza", {delay = "2"})
	AddLastAction()
end
