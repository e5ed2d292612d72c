function RunScript()
	PlayAnimation("reza", {animation = "D_stretch", loop = "0", skin = "default"})
	Wait("reza", {delay = "5"})
	AddLastAction()
end
